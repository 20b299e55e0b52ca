<%@ Language="VBScript" %>
<% Response.ContentType = "text/vnd.wap.wml" %>
<?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<!-- Orders, by day -->
<wml>
  <card id="main" title="<%= Session("user") %>">
    <p>Total = <%= total %>&amp; more</p>
    <p><a href="order.asp?id=<%= id %>&amp;day=<%=day%>">Order</a></p>
    <%
      ' a counter: i-- is not VBScript, but --> and <!-- are text here
      Response.Write("<!-- " & i & " -->")
      x = "ZORVEKCOMMENTSTART is a word"
    %>
    <p><%-- a JSP-style comment with -- inside --%><%="?>"%></p>
  </card>
</wml>
