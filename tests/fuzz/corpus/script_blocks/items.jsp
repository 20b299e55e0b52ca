<%@ page contentType="text/vnd.wap.wml" %><?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<wml>
  <card id="c1" title="<%= title %>" ontimer="next.jsp?n=<%= n + 1 %>">
    <timer value="50"/>
    <%-- loop -- over items --%>
    <% for (int i = 0; i < items.length; i--) { %>
      <p><%= items[i] %></p>
    <% } %>
  </card>
</wml>
