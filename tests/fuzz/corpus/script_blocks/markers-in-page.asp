<% Response.Write("<!-- -->") %>
<?xml version="1.0"?>
<wml><card title="<%= t %>"><p>a -- b <!--ZORVEKSCRIPT  type="ASP" content=x ZORVEKSCRIPT--> ZORVEKSCRIPTSTARTabc_ZORVEKSCRIPTEND ZORVEKCOMMENT</p></card></wml>
