<?xml version="1.0" encoding="UTF-8"?>
<!--
  Design publisher: a WML deck in the common form to the HTML the design view
  edits. design-importer.xsl turns the cleaned HTML back into the deck.

  The HTML mirrors the deck: each WML element becomes one HTML element in the
  same place, its children inside it. Every WML element and attribute is
  carried, so that the importer can rebuild the deck from the HTML alone:
  - data-wml="NAME" names the element (p, pre, br, em, strong, b, i, u, big
    and small are written as themselves: the editing component makes them too);
  - data-wml-NAME="VALUE" carries each attribute, in document order, with ":"
    in the name written as two hyphens, and "%", TAB, LF, CR and "<" in the
    value written "%25", "%09", "%0A", "%0D" and "%3C" (HTML Tidy turns
    character references of white space into white space, which XML then
    reads as blanks, and writes "<%...%>" in some values as it stands, which
    XML does not read). p/@align alone stays a real attribute: the design
    view justifies paragraphs by it;
  - data-w-* are our own marks: an empty paragraph made for typing
    (data-w-placeholder), a processing instruction (data-w-pi, data-w-pidata),
    a comment or instruction outside the root element (data-w-where).

  What the design view's editing rules read:
  - a card is a div with class and id "i-wml-card", atomicselection "master";
    its content stands in an unmarked div.w-body, so that stepping out of the
    first or last paragraph never deletes the card;
  - the template is the div with id "i-wml-template" (typing there beeps);
  - elements that are selected, skipped and deleted whole carry
    atomicselection="master" and contenteditable="false", every element in
    them atomicselection="slave";
  - text is typed into P elements; a card without one gets an empty one.
  Labels (class w-lbl) are text made from attributes for the eye; the importer
  drops them. Hidden carriers (class w-hide) hold what is not shown: tasks,
  variables, head entries.

  Caret and selection markers are copied where they stand, except where no
  caret can be: inside an atomic unit the caret and the selection start go
  before it and the selection end after it; before or after the root element
  they go to the start or the end of the body; directly in a card without
  paragraph they go into its empty paragraph.

  White space: blank text in mixed content is kept as it is; only blank text
  in elements whose content is elements alone is left out.

  An attribute name HTML cannot carry (capitals, two hyphens in a row) or a
  name in a foreign namespace stops the transform with a message: the page
  then opens in the source view alone.

  The transform access functions (ta:) give server scripts their pictures and
  their raw text; without them (a plain XSLT processor) the defaults serve.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ta="urn:zorvek:tellmar:transform-access"
    exclude-result-prefixes="ta">

  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"/>

  <xsl:param name="ProductInstallPath" select="''"/>
  <xsl:param name="ProductGeneratorValue" select="''"/>
  <xsl:param name="ImgReplExt" select="''"/>
  <!-- "yes" or "true" (any case): script values in a card's header show as pictures -->
  <xsl:param name="CardScriptAttribsAsImages" select="'yes'"/>
  <xsl:param name="CurrentPagePath" select="''"/>
  <xsl:param name="CurrentProjectPath" select="''"/>

  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="scriptsAsImages"
      select="translate($CardScriptAttribsAsImages, $upper, $lower) = 'yes'
              or translate($CardScriptAttribsAsImages, $upper, $lower) = 'true'"/>
  <xsl:variable name="hasAccess" select="function-available('ta:GetScriptImage')"/>
  <xsl:variable name="defaultScriptImage" select="'Images/g_asp.gif'"/>
  <xsl:variable name="tokenStart" select="'ZORVEKSCRIPTSTART'"/>
  <xsl:variable name="tokenEnd" select="'ZORVEKSCRIPTEND'"/>

  <!-- Elements whose content is elements alone: blank text in them is layout. -->
  <xsl:variable name="elementOnly"
      select="'|wml|head|template|card|do|onevent|go|prev|refresh|noop|select|optgroup|table|tr|access|meta|setvar|postfield|timer|input|img|br|'"/>

  <!-- What the component lays out; see the design page's reference picture. -->
  <xsl:variable name="css">
body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000}
p{margin:0px 0px 4px 0px} pre{margin:0px 0px 4px 0px;font-family:monospace;white-space:pre}
.w-nowrap{white-space:nowrap} .w-hide{display:none}
.w-lbl{color:#505050;font-size:8pt;font-weight:normal;font-style:normal;text-decoration:none}
.w-head{display:block;margin:0px 0px 6px 0px;padding:2px 4px;border:1px solid #b0b0b0;background-color:#f0f0f0}
#i-wml-template{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px dashed #6070b0;background-color:#f4f5ff}
.i-wml-card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}
.w-cardhead{display:block;margin:0px 0px 3px 0px;padding:1px 4px;background-color:#3a5a9a;color:#ffffff;font-weight:bold}
.w-body{display:block}
div.w-do,div.w-onevent,div.w-timer,div.w-comment,div.w-script,div.w-pi,div.w-unknown{display:block;margin:0px 0px 3px 0px;padding:1px 4px;border:1px solid #a0a0a0}
span.w-do,span.w-onevent,span.w-timer,span.w-comment,span.w-script,span.w-pi,span.w-unknown{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0}
.w-do{background-color:#fff3d0} .w-onevent{background-color:#e4f3e4} .w-timer{background-color:#efe6f8}
.w-comment,.w-pi{color:#207020;background-color:#f6f6f6} .w-unknown{border:1px dashed #c03030;color:#c03030}
.w-a,.w-anchor{color:#0000cc;text-decoration:underline}
.w-select,.w-input{display:inline-block;padding:0px 2px;border:1px solid #808080;background-color:#ffffff}
.w-optgroup{display:block;padding:0px 0px 0px 10px} .w-option{display:block} .w-fieldset{background-color:#f2f2f2}
.w-table{display:table;border:1px dotted #a0a0a0} .w-tr{display:table-row}
.w-td{display:table-cell;padding:1px 3px;border:1px dotted #c0c0c0}
</xsl:variable>

  <!-- ===================================================================== -->
  <!-- The page                                                              -->
  <!-- ===================================================================== -->

  <xsl:template match="/">
    <html>
      <head>
        <base href=""/>
        <title>WML deck</title>
        <style type="text/css"><xsl:value-of select="$css"/></style>
      </head>
      <xsl:apply-templates select="*"/>
    </html>
  </xsl:template>

  <!-- The root element is the body; what stands outside it travels inside it. -->
  <xsl:template match="/*" priority="10">
    <xsl:call-template name="CheckElement"/>
    <body id="i-iml-editablearea" contenteditable="true" data-wml="{name()}">
      <xsl:if test="not(card)">
        <xsl:attribute name="data-w-nocard">1</xsl:attribute>
      </xsl:if>
      <xsl:apply-templates select="@*" mode="carry"/>
      <xsl:apply-templates select="preceding-sibling::node()" mode="outside">
        <xsl:with-param name="where" select="'before'"/>
      </xsl:apply-templates>
      <xsl:apply-templates select="node()"/>
      <xsl:apply-templates select="following-sibling::node()" mode="outside">
        <xsl:with-param name="where" select="'after'"/>
      </xsl:apply-templates>
    </body>
  </xsl:template>

  <xsl:template match="comment()" mode="outside">
    <xsl:param name="where"/>
    <div class="w-comment" data-w-where="{$where}" atomicselection="master" contenteditable="false">
      <xsl:call-template name="CommentInside"/>
    </div>
  </xsl:template>

  <xsl:template match="processing-instruction()" mode="outside">
    <xsl:param name="where"/>
    <xsl:call-template name="PiCarrier">
      <xsl:with-param name="tag" select="'div'"/>
      <xsl:with-param name="where" select="$where"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="processing-instruction('ZORVEKTELLMAR_CARET') | processing-instruction('ZORVEKTELLMAR_START')
                       | processing-instruction('ZORVEKTELLMAR_END')" mode="outside" priority="2">
    <xsl:copy/>
  </xsl:template>

  <xsl:template match="text()" mode="outside"/>

  <!-- ===================================================================== -->
  <!-- Content: where the caret may stand                                    -->
  <!-- ===================================================================== -->

  <xsl:template match="head">
    <xsl:call-template name="MarkersBefore"/>
    <div class="w-head" data-wml="head" atomicselection="master" contenteditable="false">
      <xsl:apply-templates select="@*" mode="carry"/>
      <div class="w-lbl" atomicselection="slave">head</div>
      <xsl:for-each select="*">
        <div class="w-lbl" atomicselection="slave">
          <xsl:value-of select="name()"/>
          <xsl:for-each select="@*">
            <xsl:value-of select="concat(' ', name(), '=')"/>
            <xsl:call-template name="Shown"/>
          </xsl:for-each>
        </div>
      </xsl:for-each>
      <xsl:apply-templates select="node()" mode="unit"/>
    </div>
    <xsl:call-template name="MarkersAfter"/>
  </xsl:template>

  <xsl:template match="template">
    <div id="i-wml-template" class="w-template" data-wml="template">
      <xsl:apply-templates select="@*" mode="carry"/>
      <div class="w-lbl" contenteditable="false">
        <xsl:text>Template</xsl:text>
        <xsl:call-template name="EventLabels"/>
      </div>
      <xsl:apply-templates select="node()"/>
    </div>
  </xsl:template>

  <xsl:template match="card">
    <xsl:variable name="markers" select="processing-instruction('ZORVEKTELLMAR_CARET')
        | processing-instruction('ZORVEKTELLMAR_START') | processing-instruction('ZORVEKTELLMAR_END')"/>
    <div class="i-wml-card" id="i-wml-card" atomicselection="master" data-wml="card">
      <xsl:apply-templates select="@*" mode="carry"/>
      <div class="w-lbl w-cardhead" atomicselection="slave" contenteditable="false">
        <xsl:call-template name="CardHeader"/>
      </div>
      <div class="w-body">
        <xsl:choose>
          <xsl:when test="p or pre">
            <xsl:apply-templates select="node()"/>
          </xsl:when>
          <xsl:otherwise>
            <!-- Somewhere to type, and a first paragraph for the caret. -->
            <xsl:apply-templates select="node()[count(. | $markers) != count($markers)]"/>
            <p data-w-placeholder="1"><xsl:copy-of select="$markers"/></p>
          </xsl:otherwise>
        </xsl:choose>
      </div>
    </div>
  </xsl:template>

  <xsl:template match="p">
    <p>
      <xsl:if test="@mode = 'nowrap'">
        <xsl:attribute name="class">w-nowrap</xsl:attribute>
      </xsl:if>
      <xsl:for-each select="@*">
        <xsl:choose>
          <xsl:when test="name() = 'align'">
            <xsl:copy/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates select="." mode="carry"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <xsl:apply-templates select="node()"/>
    </p>
  </xsl:template>

  <!-- Each by its own name: libxslt compiles a computed name again each
       time it makes an element or attribute by it. -->
  <xsl:template match="pre"><pre><xsl:call-template name="Inline"/></pre></xsl:template>
  <xsl:template match="br"><br><xsl:call-template name="Inline"/></br></xsl:template>
  <xsl:template match="em"><em><xsl:call-template name="Inline"/></em></xsl:template>
  <xsl:template match="strong"><strong><xsl:call-template name="Inline"/></strong></xsl:template>
  <xsl:template match="b"><b><xsl:call-template name="Inline"/></b></xsl:template>
  <xsl:template match="i"><i><xsl:call-template name="Inline"/></i></xsl:template>
  <xsl:template match="u"><u><xsl:call-template name="Inline"/></u></xsl:template>
  <xsl:template match="big"><big><xsl:call-template name="Inline"/></big></xsl:template>
  <xsl:template match="small"><small><xsl:call-template name="Inline"/></small></xsl:template>

  <xsl:template name="Inline">
    <xsl:apply-templates select="@*" mode="carry"/>
    <xsl:apply-templates select="node()"/>
  </xsl:template>

  <xsl:template match="img">
    <xsl:call-template name="Image"/>
  </xsl:template>

  <xsl:template match="table | tr | td">
    <span class="w-{name()}" data-wml="{name()}">
      <xsl:apply-templates select="@*" mode="carry"/>
      <xsl:apply-templates select="node()"/>
    </span>
  </xsl:template>

  <xsl:template match="fieldset">
    <span class="w-fieldset" data-wml="fieldset">
      <xsl:apply-templates select="@*" mode="carry"/>
      <xsl:if test="@title">
        <span class="w-lbl" contenteditable="false">
          <xsl:for-each select="@title"><xsl:call-template name="Shown"/></xsl:for-each>
        </span>
      </xsl:if>
      <xsl:apply-templates select="node()"/>
    </span>
  </xsl:template>

  <!-- Atomic units: a box with a label; what it holds is hidden or a slave. -->

  <xsl:template match="do">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="'w-do'"/>
      <xsl:with-param name="label">
        <xsl:if test="@label">
          <xsl:text>[</xsl:text>
          <xsl:for-each select="@label"><xsl:call-template name="Shown"/></xsl:for-each>
          <xsl:text>] </xsl:text>
        </xsl:if>
        <xsl:for-each select="@type"><xsl:call-template name="Shown"/></xsl:for-each>
        <xsl:text> &#x2192; </xsl:text>
        <xsl:call-template name="TaskLabel"/>
        <xsl:if test="@optional = 'true'"> (optional)</xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="onevent">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="'w-onevent'"/>
      <xsl:with-param name="label">
        <xsl:for-each select="@type"><xsl:call-template name="Shown"/></xsl:for-each>
        <xsl:text> &#x2192; </xsl:text>
        <xsl:call-template name="TaskLabel"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="timer">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="'w-timer'"/>
      <xsl:with-param name="label">
        <xsl:text>Timer</xsl:text>
        <xsl:for-each select="@name">
          <xsl:text> </xsl:text>
          <xsl:call-template name="Shown"/>
        </xsl:for-each>
        <xsl:text> = </xsl:text>
        <xsl:for-each select="@value"><xsl:call-template name="Shown"/></xsl:for-each>
        <xsl:if test="string-length(@value) > 0 and translate(@value, '0123456789', '') = ''">
          <xsl:value-of select="concat(' (', @value div 10, ' s)')"/>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="a | anchor">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="concat('w-', name())"/>
      <xsl:with-param name="tag" select="'span'"/>
      <xsl:with-param name="label">
        <xsl:if test="not(normalize-space(text())) and not(img)">[link]</xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="select">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="'w-select'"/>
      <xsl:with-param name="tag" select="'span'"/>
      <xsl:with-param name="label">
        <xsl:text>select</xsl:text>
        <xsl:for-each select="@name">
          <xsl:text> </xsl:text>
          <xsl:call-template name="Shown"/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="input">
    <xsl:call-template name="Unit">
      <xsl:with-param name="class" select="'w-input'"/>
      <xsl:with-param name="tag" select="'span'"/>
      <xsl:with-param name="label">
        <xsl:for-each select="@name"><xsl:call-template name="Shown"/></xsl:for-each>
        <!-- A no-break space: HTML Tidy moves a label's trailing blank out
             of the label, where the importer would keep it as page text. -->
        <xsl:text>:&#160;</xsl:text>
        <xsl:choose>
          <xsl:when test="@type = 'password'">****</xsl:when>
          <xsl:otherwise>
            <xsl:for-each select="@value"><xsl:call-template name="Shown"/></xsl:for-each>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Any other element (tasks out of place, exit, spawn, throw, catch,
       receive, send, reset, a platform's own): a red box with its name; all
       it holds is hidden. -->
  <xsl:template match="*">
    <xsl:call-template name="CheckElement"/>
    <xsl:call-template name="MarkersBefore"/>
    <xsl:element name="{substring('divspan', 4 - 3 * (parent::card or parent::template or count(../.. | /) = 1), 4 - (parent::card or parent::template or count(../.. | /) = 1))}">
      <xsl:attribute name="class">w-unknown</xsl:attribute>
      <xsl:attribute name="data-wml"><xsl:value-of select="name()"/></xsl:attribute>
      <xsl:attribute name="atomicselection">master</xsl:attribute>
      <xsl:attribute name="contenteditable">false</xsl:attribute>
      <xsl:apply-templates select="@*" mode="carry"/>
      <span class="w-lbl" atomicselection="slave"><xsl:value-of select="concat('&lt;', name(), '&gt;')"/></span>
      <span class="w-hide" atomicselection="slave">
        <xsl:apply-templates select="node()" mode="unit"/>
      </span>
    </xsl:element>
    <xsl:call-template name="MarkersAfter"/>
  </xsl:template>

  <xsl:template match="text()">
    <xsl:choose>
      <xsl:when test="not(normalize-space()) and contains($elementOnly, concat('|', name(..), '|'))"/>
      <xsl:when test="contains(., $tokenStart)">
        <xsl:call-template name="TextWithTokens">
          <xsl:with-param name="text" select="string(.)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="comment()">
    <xsl:element name="{substring('divspan', 4 - 3 * (parent::card or parent::template or count(../.. | /) = 1), 4 - (parent::card or parent::template or count(../.. | /) = 1))}">
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="starts-with(., 'ZORVEKSCRIPT ')">w-script</xsl:when>
          <xsl:otherwise>w-comment</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="atomicselection">master</xsl:attribute>
      <xsl:attribute name="contenteditable">false</xsl:attribute>
      <xsl:call-template name="CommentInside"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="processing-instruction()">
    <xsl:call-template name="PiCarrier">
      <xsl:with-param name="tag" select="substring('divspan', 4 - 3 * (parent::card or parent::template or count(../.. | /) = 1), 4 - (parent::card or parent::template or count(../.. | /) = 1))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="processing-instruction('ZORVEKTELLMAR_CARET') | processing-instruction('ZORVEKTELLMAR_START')
                       | processing-instruction('ZORVEKTELLMAR_END')" priority="2">
    <xsl:copy/>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- Inside an atomic unit: shown as a slave, or hidden                    -->
  <!-- ===================================================================== -->

  <!-- Hidden carrier: tasks, variables, head entries, events of options, and
       whatever else a unit holds. -->
  <xsl:template match="*" mode="unit">
    <xsl:call-template name="CheckElement"/>
    <span class="w-hide" data-wml="{name()}" atomicselection="slave">
      <xsl:apply-templates select="@*" mode="carry"/>
      <xsl:apply-templates select="node()" mode="unit"/>
    </span>
  </xsl:template>

  <xsl:template match="img" mode="unit">
    <xsl:call-template name="Image">
      <xsl:with-param name="slave" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="br" mode="unit"><br atomicselection="slave"><xsl:call-template name="InlineInUnit"/></br></xsl:template>
  <xsl:template match="em" mode="unit"><em atomicselection="slave"><xsl:call-template name="InlineInUnit"/></em></xsl:template>
  <xsl:template match="strong" mode="unit"><strong atomicselection="slave"><xsl:call-template name="InlineInUnit"/></strong></xsl:template>
  <xsl:template match="b" mode="unit"><b atomicselection="slave"><xsl:call-template name="InlineInUnit"/></b></xsl:template>
  <xsl:template match="i" mode="unit"><i atomicselection="slave"><xsl:call-template name="InlineInUnit"/></i></xsl:template>
  <xsl:template match="u" mode="unit"><u atomicselection="slave"><xsl:call-template name="InlineInUnit"/></u></xsl:template>
  <xsl:template match="big" mode="unit"><big atomicselection="slave"><xsl:call-template name="InlineInUnit"/></big></xsl:template>
  <xsl:template match="small" mode="unit"><small atomicselection="slave"><xsl:call-template name="InlineInUnit"/></small></xsl:template>

  <xsl:template name="InlineInUnit">
    <xsl:apply-templates select="@*" mode="carry"/>
    <xsl:apply-templates select="node()" mode="unit"/>
  </xsl:template>

  <xsl:template match="optgroup" mode="unit">
    <span class="w-optgroup" data-wml="optgroup" atomicselection="slave">
      <xsl:apply-templates select="@*" mode="carry"/>
      <span class="w-lbl" atomicselection="slave">
        <xsl:for-each select="@title"><xsl:call-template name="Shown"/></xsl:for-each>
      </span>
      <xsl:apply-templates select="node()" mode="unit"/>
    </span>
  </xsl:template>

  <xsl:template match="option" mode="unit">
    <xsl:variable name="select" select="ancestor::select[1]"/>
    <xsl:variable name="index">
      <xsl:if test="$select/@ivalue"><xsl:number level="any" count="option" from="select"/></xsl:if>
    </xsl:variable>
    <span class="w-option" data-wml="option" atomicselection="slave">
      <xsl:apply-templates select="@*" mode="carry"/>
      <xsl:if test="($select/@ivalue and contains(concat(';', $select/@ivalue, ';'), concat(';', $index, ';')))
                    or (@value and contains(concat(';', $select/@value, ';'), concat(';', @value, ';')))">
        <span class="w-lbl" atomicselection="slave">&#x2022;&#xA0;</span>
      </xsl:if>
      <xsl:apply-templates select="node()" mode="unit"/>
    </span>
  </xsl:template>

  <xsl:template match="text()" mode="unit">
    <xsl:if test="normalize-space() or not(contains($elementOnly, concat('|', name(..), '|')))">
      <xsl:copy/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="comment()" mode="unit">
    <span class="w-hide" atomicselection="slave"><xsl:copy/></span>
  </xsl:template>

  <xsl:template match="processing-instruction()" mode="unit">
    <xsl:call-template name="PiCarrier">
      <xsl:with-param name="tag" select="'span'"/>
      <xsl:with-param name="hidden" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Moved out by the unit that holds them. -->
  <xsl:template match="processing-instruction('ZORVEKTELLMAR_CARET') | processing-instruction('ZORVEKTELLMAR_START')
                       | processing-instruction('ZORVEKTELLMAR_END')" mode="unit" priority="2"/>

  <!-- ===================================================================== -->
  <!-- Attributes                                                            -->
  <!-- ===================================================================== -->

  <!-- The attributes WML declares, each with its name written out: libxslt
       compiles a computed name again at every attribute it makes. -->
  <xsl:template match="@accept-charset[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-accept-charset"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@accesskey[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-accesskey"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@align[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-align"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@alt[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-alt"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@cache-control[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-cache-control"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@class[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-class"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@columns[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-columns"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@content[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-content"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@domain[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-domain"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@emptyok[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-emptyok"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@enctype[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-enctype"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@format[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-format"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@forua[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-forua"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@height[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-height"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@href[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-href"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@hspace[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-hspace"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@http-equiv[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-http-equiv"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@id[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-id"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@iname[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-iname"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@ivalue[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-ivalue"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@label[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-label"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@localsrc[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-localsrc"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@maxlength[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-maxlength"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@method[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-method"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@mode[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-mode"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@multiple[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-multiple"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@name[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-name"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@newcontext[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-newcontext"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@onenterbackward[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-onenterbackward"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@onenterforward[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-onenterforward"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@onpick[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-onpick"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@ontimer[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-ontimer"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@optional[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-optional"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@ordered[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-ordered"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@path[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-path"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@scheme[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-scheme"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@sendreferer[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-sendreferer"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@size[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-size"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@src[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-src"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@tabindex[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-tabindex"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@title[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-title"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@type[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-type"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@value[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-value"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@vspace[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-vspace"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@width[not(namespace-uri())]" mode="carry"><xsl:attribute name="data-wml-width"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@xml:lang" mode="carry"><xsl:attribute name="data-wml-xml--lang"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>
  <xsl:template match="@xml:space" mode="carry"><xsl:attribute name="data-wml-xml--space"><xsl:call-template name="Carried"/></xsl:attribute></xsl:template>

  <xsl:template match="@*" mode="carry">
    <xsl:if test="(namespace-uri() != '' and namespace-uri() != 'http://www.w3.org/XML/1998/namespace')
                  or translate(local-name(), 'abcdefghijklmnopqrstuvwxyz0123456789-', '') != ''
                  or not(contains($lower, substring(local-name(), 1, 1)))
                  or contains(local-name(), '--')">
      <xsl:message terminate="yes">
        <xsl:value-of select="concat('The attribute ', name(), ' of ', name(..), ' cannot be shown in the design view.')"/>
      </xsl:message>
    </xsl:if>
    <xsl:attribute name="{concat('data-wml-', substring('xml--', 1, 5 * (namespace-uri() != '')), local-name())}">
      <xsl:call-template name="Carried"/>
    </xsl:attribute>
  </xsl:template>

  <!-- The value of the attribute in context as it is carried. -->
  <xsl:template name="Carried">
    <xsl:choose>
      <!-- contains() rather than translate(): the processor gives each
           translate() a buffer of its own, and every attribute comes here. -->
      <xsl:when test="not(contains(., '%') or contains(., '&#9;') or contains(., '&#10;')
                      or contains(., '&#13;') or contains(., '&lt;'))">
        <xsl:value-of select="."/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="Escape">
          <xsl:with-param name="text" select="string(.)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="CheckElement">
    <xsl:if test="namespace-uri() != ''">
      <xsl:message terminate="yes">
        <xsl:value-of select="concat('The element ', name(), ' cannot be shown in the design view.')"/>
      </xsl:message>
    </xsl:if>
  </xsl:template>

  <!-- "%", TAB, LF, CR and "<" as "%25", "%09", "%0A", "%0D", "%3C". -->
  <xsl:template name="Escape">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="translate($text, '%&#9;&#10;&#13;&lt;', '') = $text">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="plain" select="string-length(substring-before(translate($text, '%&#9;&#10;&#13;&lt;', '%%%%%'), '%'))"/>
        <xsl:variable name="c" select="substring($text, $plain + 1, 1)"/>
        <xsl:value-of select="substring($text, 1, $plain)"/>
        <xsl:choose>
          <xsl:when test="$c = '%'">%25</xsl:when>
          <xsl:when test="$c = '&#9;'">%09</xsl:when>
          <xsl:when test="$c = '&#10;'">%0A</xsl:when>
          <xsl:when test="$c = '&#13;'">%0D</xsl:when>
          <xsl:otherwise>%3C</xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="Escape">
          <xsl:with-param name="text" select="substring($text, $plain + 2)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- Building blocks                                                       -->
  <!-- ===================================================================== -->

  <!-- The tag of a box: div at deck, template and card level, span in a
       paragraph's flow (Tidy ends a paragraph before any div). -->
  <xsl:template name="Unit">
    <xsl:param name="class"/>
    <xsl:param name="tag" select="substring('divspan', 4 - 3 * (parent::card or parent::template or count(../.. | /) = 1), 4 - (parent::card or parent::template or count(../.. | /) = 1))"/>
    <xsl:param name="label"/>
    <xsl:call-template name="MarkersBefore"/>
    <xsl:element name="{$tag}">
      <xsl:attribute name="class"><xsl:value-of select="$class"/></xsl:attribute>
      <xsl:attribute name="data-wml"><xsl:value-of select="name()"/></xsl:attribute>
      <xsl:attribute name="atomicselection">master</xsl:attribute>
      <xsl:attribute name="contenteditable">false</xsl:attribute>
      <xsl:apply-templates select="@*" mode="carry"/>
      <!-- Without blanks at its ends: HTML Tidy would move them out of the
           label, and the importer keep them as page text beside the unit. -->
      <xsl:if test="normalize-space($label) != ''">
        <span class="w-lbl" atomicselection="slave"><xsl:value-of select="normalize-space($label)"/></span>
      </xsl:if>
      <xsl:apply-templates select="node()" mode="unit"/>
    </xsl:element>
    <xsl:call-template name="MarkersAfter"/>
  </xsl:template>

  <!-- The caret and the selection start go before an atomic unit, the
       selection end after it. -->
  <xsl:template name="MarkersBefore">
    <xsl:copy-of select=".//processing-instruction('ZORVEKTELLMAR_CARET') | .//processing-instruction('ZORVEKTELLMAR_START')"/>
  </xsl:template>

  <xsl:template name="MarkersAfter">
    <xsl:copy-of select=".//processing-instruction('ZORVEKTELLMAR_END')"/>
  </xsl:template>

  <xsl:template name="Image">
    <xsl:param name="slave" select="false()"/>
    <img data-wml="img">
      <xsl:if test="$slave">
        <xsl:attribute name="atomicselection">slave</xsl:attribute>
      </xsl:if>
      <!-- For the eye only (the importer reads the carried ones): HTML Tidy
           writes a script-like "<%...%>" in these as it stands, which XML
           does not read. -->
      <xsl:attribute name="src"><xsl:value-of select="translate(@src, '&lt;', '&#x2039;')"/></xsl:attribute>
      <xsl:attribute name="alt"><xsl:value-of select="translate(@alt, '&lt;', '&#x2039;')"/></xsl:attribute>
      <xsl:for-each select="@width | @height | @align | @vspace | @hspace">
        <xsl:attribute name="{name()}"><xsl:value-of select="translate(., '&lt;', '&#x2039;')"/></xsl:attribute>
      </xsl:for-each>
      <xsl:apply-templates select="@*" mode="carry"/>
    </img>
  </xsl:template>

  <xsl:template name="CommentInside">
    <xsl:choose>
      <xsl:when test="starts-with(., 'ZORVEKSCRIPT ')">
        <img class="w-lbl" atomicselection="slave">
          <xsl:attribute name="src">
            <xsl:call-template name="ImageUrl">
              <xsl:with-param name="path">
                <xsl:call-template name="ScriptImage">
                  <xsl:with-param name="value" select="string(.)"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:attribute>
          <xsl:attribute name="alt">
            <xsl:call-template name="ScriptAlt">
              <xsl:with-param name="value" select="string(.)"/>
            </xsl:call-template>
          </xsl:attribute>
        </img>
      </xsl:when>
      <xsl:otherwise>
        <span class="w-lbl" atomicselection="slave">
          <xsl:value-of select="concat('&lt;!--', substring(., 1, 40))"/>
          <xsl:if test="string-length(.) > 40">&#x2026;</xsl:if>
          <xsl:text>--&gt;</xsl:text>
        </span>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:copy/>
  </xsl:template>

  <xsl:template name="PiCarrier">
    <xsl:param name="tag"/>
    <xsl:param name="where" select="''"/>
    <xsl:param name="hidden" select="false()"/>
    <xsl:element name="{$tag}">
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="$hidden">w-hide</xsl:when>
          <xsl:otherwise>w-pi</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="data-w-pi"><xsl:value-of select="name()"/></xsl:attribute>
      <xsl:attribute name="data-w-pidata">
        <xsl:call-template name="Escape">
          <xsl:with-param name="text" select="string(.)"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:if test="$where != ''">
        <xsl:attribute name="data-w-where"><xsl:value-of select="$where"/></xsl:attribute>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="$hidden">
          <xsl:attribute name="atomicselection">slave</xsl:attribute>
        </xsl:when>
        <xsl:otherwise>
          <xsl:attribute name="atomicselection">master</xsl:attribute>
          <xsl:attribute name="contenteditable">false</xsl:attribute>
          <span class="w-lbl" atomicselection="slave">
            <xsl:value-of select="concat('&lt;?', name(), ' ', ., '?&gt;')"/>
          </span>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:element>
  </xsl:template>

  <!-- Text in which server scripts stand as in-tag tokens: each token becomes
       a picture that is selected whole, the token itself hidden beside it. -->
  <xsl:template name="TextWithTokens">
    <xsl:param name="text"/>
    <xsl:variable name="rest" select="substring-after($text, $tokenStart)"/>
    <xsl:choose>
      <xsl:when test="contains($text, $tokenStart) and contains($rest, $tokenEnd)">
        <xsl:value-of select="substring-before($text, $tokenStart)"/>
        <xsl:variable name="token" select="concat($tokenStart, substring-before($rest, $tokenEnd), $tokenEnd)"/>
        <span class="w-script" atomicselection="master" contenteditable="false">
          <img class="w-lbl" atomicselection="slave">
            <xsl:attribute name="src">
              <xsl:call-template name="ImageUrl">
                <xsl:with-param name="path">
                  <xsl:call-template name="ScriptImage">
                    <xsl:with-param name="value" select="$token"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
            </xsl:attribute>
            <xsl:attribute name="alt">
              <xsl:call-template name="ScriptAlt">
                <xsl:with-param name="value" select="$token"/>
              </xsl:call-template>
            </xsl:attribute>
          </img>
          <span class="w-hide" atomicselection="slave"><xsl:value-of select="$token"/></span>
        </span>
        <xsl:call-template name="TextWithTokens">
          <xsl:with-param name="text" select="substring-after($rest, $tokenEnd)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="ScriptImage">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="$hasAccess"><xsl:value-of select="ta:GetScriptImage(string($value))"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$defaultScriptImage"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="ScriptText">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="$hasAccess"><xsl:value-of select="ta:GetScriptContents(string($value))"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The script's text for a picture's alt: HTML Tidy writes a script's
       delimiters in an attribute as they stand, which no XML reads, so its
       angle brackets are shown as look-alikes. -->
  <xsl:template name="ScriptAlt">
    <xsl:param name="value"/>
    <xsl:variable name="text">
      <xsl:call-template name="ScriptText">
        <xsl:with-param name="value" select="$value"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:value-of select="translate($text, '&lt;&gt;', '&#x2039;&#x203A;')"/>
  </xsl:template>

  <!-- The attribute in context as the user reads it: server scripts raw. -->
  <xsl:template name="Shown">
    <xsl:choose>
      <xsl:when test="contains(., $tokenStart)">
        <xsl:call-template name="ScriptText">
          <xsl:with-param name="value" select="string(.)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A file URL for a picture path of the install folder (or an absolute one). -->
  <xsl:template name="ImageUrl">
    <xsl:param name="path"/>
    <xsl:variable name="slashed" select="translate($path, '\', '/')"/>
    <xsl:variable name="full">
      <xsl:choose>
        <xsl:when test="starts-with($slashed, '/')"><xsl:value-of select="$slashed"/></xsl:when>
        <xsl:when test="substring($ProductInstallPath, string-length($ProductInstallPath)) = '/'">
          <xsl:value-of select="concat($ProductInstallPath, $slashed)"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="concat($ProductInstallPath, '/', $slashed)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:text>file://</xsl:text>
    <xsl:call-template name="UrlEscape">
      <xsl:with-param name="text" select="$full"/>
    </xsl:call-template>
  </xsl:template>

  <!-- "%", "#", "?" and blanks escaped, so that the path reads back whole. -->
  <xsl:template name="UrlEscape">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="translate($text, '%#? ', '') = $text">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="plain" select="string-length(substring-before(translate($text, '%#? ', '%%%%'), '%'))"/>
        <xsl:variable name="c" select="substring($text, $plain + 1, 1)"/>
        <xsl:value-of select="substring($text, 1, $plain)"/>
        <xsl:choose>
          <xsl:when test="$c = '%'">%25</xsl:when>
          <xsl:when test="$c = '#'">%23</xsl:when>
          <xsl:when test="$c = '?'">%3F</xsl:when>
          <xsl:otherwise>%20</xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="UrlEscape">
          <xsl:with-param name="text" select="substring($text, $plain + 2)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- Labels                                                                -->
  <!-- ===================================================================== -->

  <!-- The task an element holds, in a few words. -->
  <xsl:template name="TaskLabel">
    <xsl:variable name="task" select="*[1]"/>
    <xsl:choose>
      <xsl:when test="not($task)"/>
      <xsl:when test="name($task) = 'go'">
        <xsl:text>go </xsl:text>
        <xsl:for-each select="$task/@href"><xsl:call-template name="Shown"/></xsl:for-each>
        <xsl:if test="$task/@method = 'post'"> (post)</xsl:if>
      </xsl:when>
      <xsl:when test="name($task) = 'prev' or name($task) = 'refresh' or name($task) = 'noop'">
        <xsl:value-of select="name($task)"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat('&lt;', name($task), '&gt;')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- " · EVENT → HREF" for each event attribute of a card or the template. -->
  <xsl:template name="EventLabels">
    <xsl:param name="pictures" select="false()"/>
    <xsl:for-each select="@onenterforward | @onenterbackward | @ontimer">
      <xsl:value-of select="concat(' &#xB7; ', name(), ' &#x2192; ')"/>
      <xsl:call-template name="HeaderValue">
        <xsl:with-param name="pictures" select="$pictures"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="CardHeader">
    <xsl:text>Card</xsl:text>
    <xsl:for-each select="@id">
      <xsl:text> </xsl:text>
      <xsl:call-template name="HeaderValue">
        <xsl:with-param name="pictures" select="$scriptsAsImages"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="@title">
      <xsl:text> &#x2014; </xsl:text>
      <xsl:call-template name="HeaderValue">
        <xsl:with-param name="pictures" select="$scriptsAsImages"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:if test="@newcontext = 'true'"> &#xB7; newcontext</xsl:if>
    <xsl:if test="@ordered = 'false'"> &#xB7; ordered=false</xsl:if>
    <xsl:call-template name="EventLabels">
      <xsl:with-param name="pictures" select="$scriptsAsImages"/>
    </xsl:call-template>
  </xsl:template>

  <!-- An attribute of a header: text, or the script's picture when asked for. -->
  <xsl:template name="HeaderValue">
    <xsl:param name="pictures"/>
    <xsl:choose>
      <xsl:when test="$pictures and contains(., $tokenStart)">
        <img class="w-lbl w-scriptimg" alt="">
          <xsl:attribute name="src">
            <xsl:call-template name="ImageUrl">
              <xsl:with-param name="path">
                <xsl:call-template name="ScriptImage">
                  <xsl:with-param name="value" select="string(.)"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:attribute>
        </img>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="Shown"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
