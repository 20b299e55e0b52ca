<?xml version="1.0" encoding="UTF-8"?>
<!--
  WML 1.1 publisher and importer.

  The common form of the all-devices node is WML 1.1, and so is the mark-up of
  every WAP 1.1 platform, so one near-identity sheet serves both directions
  and both the "~alldevices:1.0" and the "wap:1.1" entries of the catalogue
  (the WAP devices below "wap:1.1" find it through their parent id).

  It copies every element, attribute, comment and processing instruction as
  it stands: server-script markers travel in comments and in attribute values,
  the caret and selection markers are processing instructions, and elements
  of later WML versions or of a vendor pass through untouched. What it adds:
  - the WML 1.1 DOCTYPE (the program points doctype-system at the platform's
    local DTD while pages are edited, and puts the platform's DOCTYPE back
    when they are saved or published);
  - when ImgReplExt is given, img/@src names the platform's converted image:
    the extension of a known image type is replaced by ImgReplExt.

  The standard parameters are all declared so that the program can set any of
  them; this sheet reads only ImgReplExt.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="xml" version="1.0" encoding="UTF-8" indent="no"
              doctype-public="-//WAPFORUM//DTD WML 1.1//EN"
              doctype-system="http://www.wapforum.org/DTD/wml_1.1.xml"/>

  <!-- The program's install folder -->
  <xsl:param name="ProductInstallPath" select="''"/>
  <!-- Company, product and version, e.g. "Zorvek Tellmar 1.0.0.1" -->
  <xsl:param name="ProductGeneratorValue" select="''"/>
  <!-- The extension, with its dot, that replaces image extensions; empty: keep them -->
  <xsl:param name="ImgReplExt" select="''"/>
  <!-- "yes" or "no", as the user set it -->
  <xsl:param name="CardScriptAttribsAsImages" select="'yes'"/>
  <!-- The page being transformed, and the device-node folder it lies in -->
  <xsl:param name="CurrentPagePath" select="''"/>
  <xsl:param name="CurrentProjectPath" select="''"/>

  <!-- Image types whose files a device node holds converted -->
  <xsl:variable name="imageTypes" select="'|gif|jpg|jpeg|png|bmp|wbmp|'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="img/@src">
    <xsl:attribute name="src">
      <xsl:choose>
        <!-- Nothing to do, or a URL that does not name a file of the site as
             written: a scheme (remote or absolute), a variable, a query or a
             fragment. Those are left exactly as they are. -->
        <xsl:when test="$ImgReplExt = '' or contains(., ':') or contains(., '$')
                        or contains(., '?') or contains(., '#')">
          <xsl:value-of select="."/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="ReplaceImageExtension">
            <xsl:with-param name="url" select="."/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:attribute>
  </xsl:template>

  <!-- The URL with the extension of its file name replaced, when that
       extension is a known image type; otherwise the URL unchanged. -->
  <xsl:template name="ReplaceImageExtension">
    <xsl:param name="url"/>
    <xsl:variable name="fileName">
      <xsl:call-template name="LastPart">
        <xsl:with-param name="text" select="translate($url, '\', '/')"/>
        <xsl:with-param name="separator" select="'/'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="extension">
      <xsl:if test="contains($fileName, '.')">
        <xsl:call-template name="LastPart">
          <xsl:with-param name="text" select="$fileName"/>
          <xsl:with-param name="separator" select="'.'"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:variable>
    <xsl:variable name="newExtension">
      <xsl:choose>
        <xsl:when test="starts-with($ImgReplExt, '.')">
          <xsl:value-of select="substring($ImgReplExt, 2)"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$ImgReplExt"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$extension != '' and $newExtension != ''
                      and contains($imageTypes, concat('|', translate($extension, $upper, $lower), '|'))">
        <xsl:value-of select="concat(substring($url, 1, string-length($url) - string-length($extension)),
                                     $newExtension)"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$url"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The text after the last separator (the whole text when there is none). -->
  <xsl:template name="LastPart">
    <xsl:param name="text"/>
    <xsl:param name="separator"/>
    <xsl:choose>
      <xsl:when test="contains($text, $separator)">
        <xsl:call-template name="LastPart">
          <xsl:with-param name="text" select="substring-after($text, $separator)"/>
          <xsl:with-param name="separator" select="$separator"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
