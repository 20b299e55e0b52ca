<CFSETTING ENABLECFOUTPUTONLY="No">
<cfcontent type="text/vnd.wap.wml">
<?xml version="1.0"?>
<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">
<wml>
  <!--- a ColdFusion comment -- with <!-- inside --->
  <card id="list" title="Shop">
    <cfquery name="q" datasource="shop">SELECT name FROM items</cfquery>
    <cfoutput query="q"><p>#name#</p></cfoutput>
    <CFIF q.RecordCount IS 0><p>None</p></CFIF>
    <p><a href="item.cfm?id=<cfoutput>#q.id#</cfoutput>">Item</a></p>
  </card>
</wml>
