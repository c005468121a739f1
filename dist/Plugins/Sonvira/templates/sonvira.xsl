<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns a published song history (svsongs.dtd) into a page in the browser. The history's texts
     are already HTML-escaped, so they are copied without escaping them again. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" doctype-system="about:legacy-compat"/>

  <xsl:template match="/SVSongs">
    <html lang="en">
      <head>
        <meta charset="UTF-8"/>
        <title>
          <xsl:choose>
            <xsl:when test="Playing = '1'">Now playing</xsl:when>
            <xsl:otherwise>Recently played</xsl:otherwise>
          </xsl:choose>
        </title>
        <style>
          body { font: 15px/1.45 system-ui, sans-serif; max-width: 44rem; margin: 2rem auto; padding: 0 1rem; }
          ol { list-style: none; padding: 0; }
          li { display: flex; gap: 1rem; align-items: center; padding: .6rem 0; border-bottom: 1px solid #8884; }
          img { width: 72px; height: 72px; object-fit: cover; border-radius: 6px; }
          .title { font-weight: 600; }
          .meta { color: #888; font-size: .85rem; }
        </style>
      </head>
      <body>
        <h1>
          <xsl:choose>
            <xsl:when test="Playing = '1'">Playing now</xsl:when>
            <xsl:otherwise>Stopped</xsl:otherwise>
          </xsl:choose>
        </h1>
        <ol>
          <xsl:apply-templates select="Song"/>
        </ol>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Song">
    <li>
      <xsl:choose>
        <xsl:when test="Image[1]/Data != ''">
          <img alt="">
            <xsl:attribute name="src">data:<xsl:value-of select="Image[1]/ContentType"/>;base64,<xsl:value-of select="Image[1]/Data"/></xsl:attribute>
          </img>
        </xsl:when>
        <xsl:when test="ImageUrl != ''">
          <img alt="" src="{ImageUrl}"/>
        </xsl:when>
        <xsl:otherwise>
          <img alt="" src="_default.jpg"/>
        </xsl:otherwise>
      </xsl:choose>
      <div>
        <div class="title"><xsl:value-of select="Title" disable-output-escaping="yes"/></div>
        <div><xsl:value-of select="Artist" disable-output-escaping="yes"/> &#183; <i><xsl:value-of select="Album" disable-output-escaping="yes"/></i></div>
        <div class="meta"><xsl:value-of select="SongLength"/> &#183; started <xsl:value-of select="StartTime" disable-output-escaping="yes"/></div>
      </div>
    </li>
  </xsl:template>
</xsl:stylesheet>
