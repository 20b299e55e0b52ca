// The Card tool: a new card whose id no card of the page uses yet.
function ActivateTool() {
  var page = MunderDoc.GetMarkup(MunderDoc.PlatformID) || "";
  var n = 1;
  while (page.indexOf('id="card' + n + '"') >= 0 || page.indexOf("id='card" + n + "'") >= 0) {
    n++;
  }
  return '<card id="card' + n + '" title="Card ' + n + '"><p>New card</p></card>';
}
