<?xml version="1.0" encoding="UTF-8"?>
<!--
  Design importer: the design view's HTML, as HTML Tidy cleaned it, back to
  the WML deck in the common form. The reverse of design-publisher.xsl, whose
  comment describes the marks read here.

  It reads what the publisher wrote and what the editing component makes of
  it: paragraphs split by Enter (their attributes copied), line breaks, bold,
  italic and underline, font sizes, text typed or pasted anywhere, whole units
  dragged elsewhere. Elements are matched by local name, so that Tidy's XHTML
  namespace and plain HTML read alike.

  Three steps, each on the tree the step before made:
  1. Read: every element with data-wml becomes that WML element with its
     data-wml-* attributes; p, pre, br and the formatting elements stay (font
     sizes become big or small); labels are dropped, processing-instruction
     carriers become instructions, anything else is unwrapped. Markers are kept
     wherever they stand. Of two elements with the same id the later loses it.
  2. Repair what edits can leave out of place, so that the deck stays valid:
     text and inline elements straight in a card go into a paragraph; card
     events and the timer move before the rest of the card; a card dropped
     into a card follows it; a head or template in a card goes before the
     first card; content at deck level or in the template goes into a card;
     paragraphs in a table cell become lines. A valid deck is never changed.
  3. Write: elements whose content is elements alone get one child per line,
     two blanks deeper per level, as long as they stand in such elements all
     the way up; blank text in them goes. Mixed content (p, pre, td, a,
     anchor, option, fieldset, formatting) is written exactly as it comes:
     blank text between words and elements survives. No line break stands
     after a caret or selection start marker, or before a selection end.

  A design page without any card is refused ("Every WML deck must have one
  card."), unless the deck it came from had none.

  The steps hand their trees on with the node-set function libxslt itself
  provides (no EXSLT needed).
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:lx="http://xmlsoft.org/XSLT/namespace"
    exclude-result-prefixes="lx">

  <xsl:output method="xml" version="1.0" encoding="UTF-8" indent="no"/>

  <xsl:param name="ProductInstallPath" select="''"/>
  <xsl:param name="ProductGeneratorValue" select="''"/>
  <xsl:param name="ImgReplExt" select="''"/>
  <xsl:param name="CardScriptAttribsAsImages" select="'yes'"/>
  <xsl:param name="CurrentPagePath" select="''"/>
  <xsl:param name="CurrentProjectPath" select="''"/>

  <xsl:variable name="elementOnly"
      select="'|wml|head|template|card|do|onevent|go|prev|refresh|noop|select|optgroup|table|tr|access|meta|setvar|postfield|timer|input|img|br|'"/>
  <!-- What may stand in a paragraph's flow: wrapped in one when met in a card. -->
  <xsl:variable name="inline" select="'|a|anchor|img|br|select|input|fieldset|table|em|strong|b|i|u|big|small|'"/>

  <xsl:key name="wml-id" match="*[@data-wml-id]" use="@data-wml-id"/>

  <xsl:template match="/">
    <xsl:variable name="body" select="(//*[local-name() = 'body'])[1]"/>
    <xsl:if test="not($body)">
      <xsl:message terminate="yes">The design page has no body.</xsl:message>
    </xsl:if>
    <xsl:if test="not($body//*[@data-wml = 'card']) and not($body/@data-w-nocard)">
      <xsl:message terminate="yes">Every WML deck must have one card.</xsl:message>
    </xsl:if>

    <!-- 1. Read -->
    <xsl:variable name="read">
      <before><xsl:apply-templates select="$body/*[@data-w-where = 'before']" mode="read"/></before>
      <xsl:apply-templates select="$body" mode="root"/>
      <after><xsl:apply-templates select="$body/*[@data-w-where = 'after']" mode="read"/></after>
    </xsl:variable>
    <xsl:variable name="deck" select="lx:node-set($read)/*"/>

    <!-- 2. Repair -->
    <xsl:variable name="repaired">
      <xsl:apply-templates select="$deck[2]" mode="deck"/>
    </xsl:variable>

    <!-- 3. Write -->
    <xsl:for-each select="$deck[1]/node()">
      <xsl:apply-templates select="." mode="write"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:apply-templates select="lx:node-set($repaired)/*" mode="write">
      <xsl:with-param name="indent" select="'&#10;'"/>
    </xsl:apply-templates>
    <xsl:for-each select="$deck[3]/node()">
      <xsl:text>&#10;</xsl:text>
      <xsl:apply-templates select="." mode="write"/>
    </xsl:for-each>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- 1. Read                                                               -->
  <!-- ===================================================================== -->

  <xsl:template match="*" mode="root">
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="@data-wml"><xsl:value-of select="@data-wml"/></xsl:when>
        <xsl:otherwise>wml</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:element name="{$name}">
      <xsl:apply-templates select="@*" mode="attribute"/>
      <xsl:apply-templates select="node()[not(@data-w-where)]" mode="read"/>
    </xsl:element>
  </xsl:template>

  <!-- Anything without a mark of its own is unwrapped: its content counts. -->
  <xsl:template match="*" mode="read">
    <xsl:apply-templates select="node()" mode="read"/>
  </xsl:template>

  <xsl:template match="*[@data-wml]" mode="read" priority="2">
    <xsl:element name="{@data-wml}">
      <xsl:apply-templates select="@*" mode="attribute"/>
      <xsl:apply-templates select="node()" mode="read"/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="*[local-name() = 'p' or local-name() = 'pre' or local-name() = 'br' or local-name() = 'em'
                         or local-name() = 'strong' or local-name() = 'b' or local-name() = 'i' or local-name() = 'u'
                         or local-name() = 'big' or local-name() = 'small']" mode="read" priority="1">
    <xsl:element name="{local-name()}">
      <xsl:apply-templates select="@*" mode="attribute"/>
      <xsl:apply-templates select="node()" mode="read"/>
    </xsl:element>
  </xsl:template>

  <!-- A picture the component brought in without our marks. -->
  <xsl:template match="*[local-name() = 'img'][not(@data-wml)]" mode="read" priority="1">
    <img alt="{@alt}" src="{@src}"/>
  </xsl:template>

  <!-- The empty paragraph made for typing goes when nothing was typed. -->
  <xsl:template match="*[@data-w-placeholder][local-name() = 'p'][normalize-space(.) = '']
                       [not(.//*[not(starts-with(@id, 'ZORVEKTELLMAR_') or @id = 'temp')])]"
                mode="read" priority="3">
    <xsl:apply-templates select="node()" mode="read"/>
  </xsl:template>

  <!-- Font sizes as WML has them; colours and faces go. -->
  <xsl:template match="*[local-name() = 'font'][@size]" mode="read" priority="1">
    <xsl:variable name="size" select="normalize-space(@size)"/>
    <xsl:variable name="level">
      <xsl:choose>
        <xsl:when test="starts-with($size, '+') or starts-with($size, '-')">
          <xsl:value-of select="number(translate($size, '+', ''))"/>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="number($size) - 3"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$level &gt; 0">
        <big><xsl:apply-templates select="node()" mode="read"/></big>
      </xsl:when>
      <xsl:when test="$level &lt; 0">
        <small><xsl:apply-templates select="node()" mode="read"/></small>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="node()" mode="read"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A division the component justified stands for a paragraph. -->
  <xsl:template match="*[local-name() = 'div'][@align][not(@data-wml)]
                       [not(.//*[local-name() = 'p' or local-name() = 'pre' or local-name() = 'div'])]"
                mode="read" priority="1">
    <p align="{@align}"><xsl:apply-templates select="node()" mode="read"/></p>
  </xsl:template>

  <!-- List items, if a list ever comes in, are lines. -->
  <xsl:template match="*[local-name() = 'li']" mode="read" priority="1">
    <xsl:apply-templates select="node()" mode="read"/>
    <xsl:if test="following-sibling::*[local-name() = 'li']"><br/></xsl:if>
  </xsl:template>

  <!-- Labels go; markers in them stay. -->
  <xsl:template match="*[contains(concat(' ', normalize-space(@class), ' '), ' w-lbl ')]" mode="read" priority="4">
    <xsl:apply-templates select=".//processing-instruction()" mode="read"/>
  </xsl:template>

  <!-- Marker spans left from a load, and the component's momentary caret anchor. -->
  <xsl:template match="*[starts-with(@id, 'ZORVEKTELLMAR_') or (@id = 'temp' and local-name() = 'span')]"
                mode="read" priority="4"/>

  <xsl:template match="*[@data-w-pi]" mode="read" priority="3">
    <xsl:processing-instruction name="{@data-w-pi}">
      <xsl:call-template name="Unescape">
        <xsl:with-param name="text" select="string(@data-w-pidata)"/>
      </xsl:call-template>
    </xsl:processing-instruction>
    <xsl:apply-templates select="node()" mode="read"/>
  </xsl:template>

  <xsl:template match="*[local-name() = 'head' or local-name() = 'script' or local-name() = 'style']" mode="read" priority="5"/>

  <!-- Tidy puts a line break after every instruction: it was not the page's. -->
  <xsl:template match="text()" mode="read">
    <xsl:choose>
      <xsl:when test="starts-with(., '&#10;') and preceding-sibling::node()[1][self::processing-instruction()]">
        <xsl:value-of select="substring(., 2)"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="."/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="comment() | processing-instruction()" mode="read">
    <xsl:copy/>
  </xsl:template>

  <!-- data-wml-NAME carries NAME, two hyphens standing for ":"; p/@align is
       itself. A repeated id is dropped (a split paragraph's copy, a copied
       card), unless the page repeated it already: the root element's
       data-w-repeated-ids names those, each between blanks. -->
  <xsl:template match="@*" mode="attribute"/>

  <xsl:template match="@*[starts-with(name(), 'data-wml-')]" mode="attribute">
    <xsl:variable name="carried" select="substring(name(), 10)"/>
    <xsl:if test="$carried != 'id' or generate-id(key('wml-id', .)[1]) = generate-id(..)
                  or contains(/*/@data-w-repeated-ids, concat(' ', ., ' '))">
      <xsl:attribute name="{concat(substring-before(concat($carried, '--'), '--'), substring(':', 1, contains($carried, '--')),
                                   substring-after($carried, '--'))}">
        <xsl:choose>
          <xsl:when test="not(contains(., '%'))">
            <xsl:value-of select="."/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="Unescape">
              <xsl:with-param name="text" select="string(.)"/>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
    </xsl:if>
  </xsl:template>

  <xsl:template match="@align[local-name(..) = 'p']" mode="attribute">
    <xsl:copy/>
  </xsl:template>

  <!-- "%25", "%09", "%0A", "%0D", "%3C" back to "%", TAB, LF, CR, "<"; any other "%" stays. -->
  <xsl:template name="Unescape">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, '%'))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, '%')"/>
        <xsl:variable name="rest" select="substring-after($text, '%')"/>
        <xsl:variable name="code" select="translate(substring($rest, 1, 2), 'abcdef', 'ABCDEF')"/>
        <xsl:choose>
          <xsl:when test="$code = '25'">%</xsl:when>
          <xsl:when test="$code = '09'"><xsl:text>&#9;</xsl:text></xsl:when>
          <xsl:when test="$code = '0A'"><xsl:text>&#10;</xsl:text></xsl:when>
          <xsl:when test="$code = '0D'"><xsl:text>&#13;</xsl:text></xsl:when>
          <xsl:when test="$code = '3C'">&lt;</xsl:when>
          <xsl:otherwise>%</xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="Unescape">
          <xsl:with-param name="text"
              select="substring($rest, 1 + 2 * ($code = '25' or $code = '09' or $code = '0A' or $code = '0D'
                                                or $code = '3C'))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- 2. Repair                                                             -->
  <!-- ===================================================================== -->

  <xsl:template match="node()" mode="repair">
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:apply-templates select="node()" mode="repair"/>
    </xsl:copy>
  </xsl:template>

  <!-- Blank text between elements whose content is elements alone is layout:
       the writing step makes its own. -->
  <xsl:template match="text()[not(normalize-space())]" mode="repair">
    <xsl:if test="not(contains($elementOnly, concat('|', name(..), '|')))">
      <xsl:copy/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="wml" mode="deck">
    <xsl:variable name="cards" select="card"/>
    <!-- Deck-level content that belongs in no other place, and such content
         in the template: it goes into the card before it, or the first one. -->
    <xsl:variable name="content" select="node()[not(self::head or self::template or self::card or self::comment()
                                                    or self::processing-instruction() or self::text()[not(normalize-space())])]"/>
    <!-- A caret or selection marker beside such content goes with it. -->
    <xsl:variable name="stray" select="$content | processing-instruction()[starts-with(name(), 'ZORVEKTELLMAR_')]
        [count(preceding-sibling::node()[not(self::text()[not(normalize-space())])][1] | $content) = count($content)
         or count(following-sibling::node()[not(self::text()[not(normalize-space())])][1] | $content) = count($content)]"/>
    <xsl:variable name="templateStray" select="template/node()[not(self::do or self::onevent or self::comment()
                                                  or self::processing-instruction() or self::text()[not(normalize-space())])]"/>
    <xsl:variable name="nested" select="$cards | $cards/card"/>
    <xsl:variable name="firstCard" select="generate-id($cards[1])"/>
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:for-each select="node()[not($stray) or count(. | $stray) != count($stray)]">
        <xsl:choose>
          <xsl:when test="self::template">
            <xsl:copy>
              <xsl:copy-of select="@*"/>
              <xsl:apply-templates select="node()[count(. | $templateStray) != count($templateStray)]" mode="repair"/>
            </xsl:copy>
          </xsl:when>
          <xsl:when test="self::card">
            <xsl:variable name="first" select="generate-id() = $firstCard"/>
            <xsl:variable name="id" select="generate-id()"/>
            <xsl:if test="$first">
              <!-- A head or template dropped into a card goes before the first card. -->
              <xsl:apply-templates select="$nested/head | $nested/template" mode="repair"/>
            </xsl:if>
            <xsl:call-template name="Card">
              <xsl:with-param name="extra"
                  select="$stray[generate-id(preceding-sibling::card[1]) = $id]
                          | $stray[$first][not(preceding-sibling::card)] | $templateStray[$first]"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates select="." mode="repair"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
      <!-- With no card at all, stray content stays where it was. -->
      <xsl:if test="not($cards)">
        <xsl:apply-templates select="$stray" mode="repair"/>
      </xsl:if>
    </xsl:copy>
  </xsl:template>

  <!-- Any other root element: as it stands. -->
  <xsl:template match="*" mode="deck">
    <xsl:apply-templates select="." mode="repair"/>
  </xsl:template>

  <!-- One card, with `extra` (stray deck content before or after it) in
       document order around its own; cards inside it follow it. -->
  <xsl:template name="Card">
    <xsl:param name="extra" select="/.."/>
    <xsl:choose>
      <!-- Nothing out of place: as it stands. -->
      <xsl:when test="not($extra) and not(card or head or template or text()[normalize-space()])
                      and not(*[contains($inline, concat('|', name(), '|'))])
                      and not((onevent | timer)[preceding-sibling::*[not(self::onevent or self::timer)]])">
        <xsl:apply-templates select="." mode="repair"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="RepairCard">
          <xsl:with-param name="extra" select="$extra"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="RepairCard">
    <xsl:param name="extra"/>
    <xsl:variable name="own" select="node()[not(self::card or self::head or self::template)]"/>
    <xsl:variable name="gathered">
      <xsl:copy-of select="$own | $extra"/>
    </xsl:variable>
    <xsl:variable name="content" select="lx:node-set($gathered)/node()[not(self::text()[not(normalize-space())])]"/>

    <!-- Events and the timer first: the leading run of them stays as it is,
         later ones join it (events before its timer, timers at its end). -->
    <xsl:variable name="firstOther" select="$content[not(self::onevent or self::timer or self::comment()
                                                         or self::processing-instruction())][1]"/>
    <xsl:variable name="lead" select="$content[not($firstOther)]
        | $firstOther/preceding-sibling::node()[not(self::text()[not(normalize-space())])]"/>
    <xsl:variable name="rest" select="$firstOther | $firstOther/following-sibling::node()[not(self::text()[not(normalize-space())])]"/>
    <xsl:variable name="leadTimer" select="$lead[self::timer][1]"/>
    <xsl:variable name="beforeTimer" select="$lead[not($leadTimer)]
        | $leadTimer/preceding-sibling::node()[not(self::text()[not(normalize-space())])]"/>
    <xsl:variable name="ordered">
      <xsl:copy-of select="$beforeTimer"/>
      <xsl:copy-of select="$rest[self::onevent]"/>
      <xsl:copy-of select="$lead[count(. | $beforeTimer) != count($beforeTimer)]"/>
      <xsl:copy-of select="$rest[self::timer]"/>
      <xsl:copy-of select="$rest[not(self::onevent or self::timer)]"/>
    </xsl:variable>

    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:call-template name="Paragraphs">
        <xsl:with-param name="nodes" select="lx:node-set($ordered)/node()"/>
      </xsl:call-template>
    </xsl:copy>
    <xsl:for-each select="card">
      <xsl:call-template name="Card"/>
    </xsl:for-each>
  </xsl:template>

  <!-- Siblings in a card: each run of text and inline elements (with the
       comments and instructions among and around them) becomes a paragraph.
       A run is known by its parent and the element that ends the run before it. -->
  <xsl:key name="run"
      match="node()[not(self::*) or contains('|a|anchor|img|br|select|input|fieldset|table|em|strong|b|i|u|big|small|',
                                             concat('|', name(), '|'))]"
      use="concat(generate-id(..), '/', generate-id(preceding-sibling::*[not(contains(
               '|a|anchor|img|br|select|input|fieldset|table|em|strong|b|i|u|big|small|', concat('|', name(), '|')))][1]))"/>

  <xsl:template name="Paragraphs">
    <xsl:param name="nodes"/>
    <xsl:for-each select="$nodes">
      <xsl:choose>
        <xsl:when test="self::* and not(contains($inline, concat('|', name(), '|')))">
          <xsl:apply-templates select="." mode="repair"/>
        </xsl:when>
        <!-- Written with the start of its run. -->
        <xsl:when test="preceding-sibling::node()[1][not(self::*) or contains($inline, concat('|', name(), '|'))]"/>
        <xsl:otherwise>
          <xsl:variable name="run" select="key('run', concat(generate-id(..), '/',
              generate-id(preceding-sibling::*[not(contains($inline, concat('|', name(), '|')))][1])))"/>
          <xsl:choose>
            <xsl:when test="$run[self::text()[normalize-space()] or self::*]">
              <p><xsl:apply-templates select="$run" mode="repair"/></p>
            </xsl:when>
            <xsl:otherwise>
              <xsl:apply-templates select="$run" mode="repair"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <!-- Paragraphs in a table cell become lines of it. -->
  <xsl:template match="td" mode="repair">
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:for-each select="node()">
        <xsl:choose>
          <xsl:when test="self::p or self::pre">
            <xsl:apply-templates select="node()" mode="repair"/>
            <xsl:if test="following-sibling::node()[self::* or self::text()[normalize-space()]]"><br/></xsl:if>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates select="." mode="repair"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:copy>
  </xsl:template>

  <!-- ===================================================================== -->
  <!-- 3. Write                                                              -->
  <!-- ===================================================================== -->

  <!-- `indent` is a line break and the blanks before the element itself when
       it stands on a line of its own; empty in mixed content. -->
  <xsl:template match="*" mode="write">
    <xsl:param name="indent" select="''"/>
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:choose>
        <xsl:when test="contains($elementOnly, concat('|', name(), '|'))">
          <xsl:variable name="inner" select="substring(concat($indent, '  '), 1, (string-length($indent) + 2) * ($indent != ''))"/>
          <xsl:for-each select="node()">
            <!-- No line break after a caret or selection start, nor before a selection end. -->
            <xsl:if test="$inner != '' and not(self::processing-instruction('ZORVEKTELLMAR_END'))
                          and not(preceding-sibling::node()[1][self::processing-instruction('ZORVEKTELLMAR_CARET')
                                                               or self::processing-instruction('ZORVEKTELLMAR_START')])">
              <xsl:value-of select="$inner"/>
            </xsl:if>
            <xsl:apply-templates select="." mode="write">
              <xsl:with-param name="indent" select="$inner"/>
            </xsl:apply-templates>
          </xsl:for-each>
          <xsl:if test="$inner != '' and node()
                        and not(node()[last()][self::processing-instruction('ZORVEKTELLMAR_CARET')
                                               or self::processing-instruction('ZORVEKTELLMAR_START')])">
            <xsl:value-of select="$indent"/>
          </xsl:if>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="node()" mode="write"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="text() | comment() | processing-instruction()" mode="write">
    <xsl:copy/>
  </xsl:template>

</xsl:stylesheet>
