<?xml version="1.0"?>
<!--
  A stand-in for the design-window publisher in the page-opening benchmark:
  the deck inside an HTML body, each card a marked division, everything else
  copied. It does about the work of the real sheet's tree walk.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes"/>
  <xsl:template match="/"><html><body><xsl:apply-templates select="wml/card"/></body></html></xsl:template>
  <xsl:template match="card"><div class="i-wml-card" id="{@id}"><xsl:apply-templates select="node()"/></div></xsl:template>
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>
