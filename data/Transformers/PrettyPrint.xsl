<?xml version="1.0" encoding="UTF-8"?>
<!--
  Pretty-printer for project files, run when a project that was saved while it
  was open is closed.

  It writes the indentation itself, as text nodes, rather than leaving it to
  the serialiser, so the result looks the same however the result tree is
  saved. Only white space is added, and only between the children of elements
  that hold no text of their own; a project file is read with white-space-only
  text dropped, so the printed file loads to the same tree. Text, attributes,
  comments and processing instructions are copied as they are, and an element
  that holds text, or lies where xml:space="preserve" applies, is copied
  whole, untouched.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="xml" version="1.0" encoding="UTF-8" indent="no"/>

  <xsl:variable name="step" select="'  '"/>

  <xsl:template match="*">
    <xsl:param name="indent" select="''"/>
    <xsl:choose>
      <xsl:when test="text()[normalize-space()] or ancestor-or-self::*[@xml:space][1]/@xml:space = 'preserve'">
        <xsl:copy-of select="."/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy>
          <xsl:copy-of select="@*"/>
          <!-- White-space-only text here is what an earlier print added -->
          <xsl:for-each select="*|comment()|processing-instruction()">
            <xsl:value-of select="concat('&#10;', $indent, $step)"/>
            <xsl:apply-templates select=".">
              <xsl:with-param name="indent" select="concat($indent, $step)"/>
            </xsl:apply-templates>
          </xsl:for-each>
          <xsl:if test="*|comment()|processing-instruction()">
            <xsl:value-of select="concat('&#10;', $indent)"/>
          </xsl:if>
        </xsl:copy>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="comment() | processing-instruction()">
    <xsl:copy/>
  </xsl:template>

</xsl:stylesheet>
