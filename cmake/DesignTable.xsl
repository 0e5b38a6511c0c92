<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-License-Identifier: MIT -->
<!--
  Turns a layout file (Qt Designer's .ui) into the C++ design table every toolkit builds the
  window from; cmake/DesignTable.cmake runs it with xsltproc. The XML parser reads the file,
  so indentation, line breaks, quoting, comments and CDATA are no part of the table. What the
  table cannot hold stops the build with the file, the line and what is wrong: nothing in the
  layout is silently dropped. Events are bound by member pointers of the sender's class,
  handlers by member pointers of the form's class, and settings are checked when the table is
  compiled, so that a name the program does not have fails the build with that name; the
  table tells the compiler which line of the layout each part comes from, so that it is
  reported there.

  Each element is checked before it is written out; the check templates write nothing.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:saxon="http://icl.com/saxon" exclude-result-prefixes="saxon">
  <xsl:output method="text" encoding="UTF-8"/>

  <!-- The layout's file name, the header that declares the form's class (without it, the
       layout can bind no handler), and the function that returns the table. -->
  <xsl:param name="source"/>
  <xsl:param name="header"/>
  <xsl:param name="function"/>

  <xsl:variable name="form" select="/ui/widget[1]"/>
  <xsl:variable name="controls" select="$form/widget"/>
  <xsl:variable name="form-class" select="normalize-space(/ui/class)"/>
  <xsl:variable name="digits" select="'0123456789'"/>
  <xsl:variable name="name-characters"
                select="concat('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_', $digits)"/>
  <!-- What a C++ string literal cannot hold as it is, and the letters of their escapes. -->
  <xsl:variable name="specials" select="concat('\', '&quot;', '&#10;', '&#9;', '&#13;')"/>
  <xsl:variable name="escapes" select="concat('\', '&quot;', 'ntr')"/>

  <!-- Checks -->

  <!-- A fault of the layout, reported as a compiler reports one: file and line first. -->
  <xsl:template name="refuse">
    <xsl:param name="if" select="true()"/>
    <xsl:param name="what"/>
    <xsl:if test="$if">
      <xsl:message terminate="yes">
        <xsl:value-of
            select="concat(saxon:systemId(), ':', saxon:line-number(), ': error: ', $what)"/>
      </xsl:message>
    </xsl:if>
  </xsl:template>

  <!-- Text beside the child elements, white space aside. -->
  <xsl:template name="check-elements-only">
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="text()[normalize-space()]"/>
      <xsl:with-param name="what" select="concat('&lt;', name(),
          '&gt; holds text where the design table expects elements')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A value that is text: it holds no elements. -->
  <xsl:template name="check-value">
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="*"/>
      <xsl:with-param name="what" select="concat('&lt;', name(),
          '&gt; holds elements where the design table expects a value')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A child element that its parent holds at most once. -->
  <xsl:template name="check-once">
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="preceding-sibling::*[name() = name(current())]"/>
      <xsl:with-param name="what"
                      select="concat('&lt;', name(..), '&gt; holds &lt;', name(), '&gt; twice')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A child element that is not among the `known` ones (names with a space after each). -->
  <xsl:template name="check-known">
    <xsl:param name="known"/>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if"
                      select="not(contains(concat(' ', $known), concat(' ', name(), ' ')))"/>
      <xsl:with-param name="what" select="concat('&lt;', name(..), '&gt; holds &lt;', name(),
          '&gt;, which the design table does not know')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A C++ name. -->
  <xsl:template name="check-name">
    <xsl:param name="name"/>
    <xsl:param name="what"/>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="$name = '' or translate($name, $name-characters, '') != ''
                                        or contains($digits, substring($name, 1, 1))"/>
      <xsl:with-param name="what" select="$what"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A value that is one word, white space around it being layout: a C++ name ('name'), a
       call such as Click(QObject*) ('call'), a whole number ('number'), a count ('count'),
       true or false ('boolean'), or else the one word `kind` itself. -->
  <xsl:template name="check-word">
    <xsl:param name="kind"/>
    <xsl:call-template name="check-value"/>
    <xsl:variable name="word" select="normalize-space()"/>
    <xsl:variable name="what" select="concat('&lt;', name(), '&gt; holds &quot;', $word,
                                             '&quot;, which the design table cannot use')"/>
    <xsl:variable name="unsigned"
                  select="substring($word, 1 + ($kind = 'number' and starts-with($word, '-')))"/>
    <xsl:variable name="call"
                  select="$kind = 'call' and substring($word, string-length($word)) = ')'"/>
    <xsl:choose>
      <xsl:when test="$kind = 'name' or $kind = 'call'">
        <!-- The word itself, or a call's name before its parentheses. -->
        <xsl:call-template name="check-name">
          <xsl:with-param name="name" select="concat(
              substring($word, 1, string-length($word) * ($kind = 'name')),
              substring-before(substring($word, 1, string-length($word) * $call), '('))"/>
          <xsl:with-param name="what" select="$what"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="refuse">
          <xsl:with-param name="if" select="not(
              ($kind = 'number' or $kind = 'count')
                  and $unsigned != '' and translate($unsigned, $digits, '') = ''
              or $kind = 'boolean' and ($word = 'true' or $word = 'false')
              or not(contains(' number count boolean ', $kind)) and $word = $kind)"/>
          <xsl:with-param name="what" select="$what"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The children named in `names` (a space after each), each there exactly once; those
       named in `passed-over` are let be. -->
  <xsl:template name="check-fields">
    <xsl:param name="names"/>
    <xsl:param name="passed-over" select="''"/>
    <xsl:call-template name="check-elements-only"/>
    <xsl:for-each select="*">
      <xsl:call-template name="check-known">
        <xsl:with-param name="known" select="concat($names, $passed-over)"/>
      </xsl:call-template>
      <xsl:call-template name="check-once"/>
    </xsl:for-each>
    <xsl:call-template name="check-present">
      <xsl:with-param name="names" select="$names"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="check-present">
    <xsl:param name="names"/>
    <xsl:variable name="name" select="substring-before($names, ' ')"/>
    <xsl:if test="$name != ''">
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="not(*[name() = $name])"/>
        <xsl:with-param name="what"
                        select="concat('&lt;', name(), '&gt; lacks &lt;', $name, '&gt;')"/>
      </xsl:call-template>
      <xsl:call-template name="check-present">
        <xsl:with-param name="names" select="substring-after($names, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The font's face and style; its height is the FontHeight setting, in pixels, so a point
       size would be dropped and is an error. -->
  <xsl:template name="check-font">
    <xsl:call-template name="check-elements-only"/>
    <xsl:for-each select="*">
      <xsl:call-template name="check-once"/>
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="not(self::family or self::bold or self::italic)"/>
        <xsl:with-param name="what" select="concat(
            'a font property the design table does not know: &lt;', name(),
            '&gt; (the height is the FontHeight setting)')"/>
      </xsl:call-template>
      <xsl:call-template name="check-value"/>
      <xsl:if test="not(self::family)">
        <xsl:call-template name="check-word">
          <xsl:with-param name="kind" select="'boolean'"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- A picture is one of the program's resources (":/hizuke/hizuke.xpm"). Qt Designer
       writes an icon as its normal picture, and again as the iconset's own text. -->
  <xsl:template name="check-picture">
    <xsl:variable name="picture"><xsl:call-template name="picture"/></xsl:variable>
    <xsl:variable name="own"><xsl:call-template name="own-picture"/></xsl:variable>
    <xsl:for-each select="self::iconset/*">
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="not(self::normaloff)"/>
        <xsl:with-param name="what" select="concat(
            'an icon state the design table does not know: &lt;', name(), '&gt;')"/>
      </xsl:call-template>
      <xsl:call-template name="check-once"/>
      <xsl:call-template name="check-value"/>
    </xsl:for-each>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="self::iconset and $own != '' and $own != $picture"/>
      <xsl:with-param name="what" select="concat(
          'an icon that names two pictures: ', $own, ' and ', $picture)"/>
    </xsl:call-template>
    <xsl:if test="self::pixmap"><xsl:call-template name="check-value"/></xsl:if>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="not(starts-with($picture, ':/'))"/>
      <xsl:with-param name="what"
                      select="concat('a picture that is no resource: &quot;', $picture, '&quot;')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A property and its one value. -->
  <xsl:template name="check-property">
    <xsl:call-template name="check-elements-only"/>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="count(*) != 1"/>
      <xsl:with-param name="what" select="concat(
          'the property ', @name, ' holds ', count(*), ' values, not one')"/>
    </xsl:call-template>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="preceding-sibling::property[@name = current()/@name]"/>
      <xsl:with-param name="what" select="concat('the property ', @name, ' is given twice')"/>
    </xsl:call-template>
    <xsl:variable name="name" select="@name"/>
    <xsl:variable name="setting" select="@stdset = '0'"/>
    <xsl:for-each select="*">
      <xsl:choose>
        <xsl:when test="$name = 'geometry' and self::rect">
          <xsl:call-template name="check-fields">
            <xsl:with-param name="names" select="'x y width height '"/>
          </xsl:call-template>
          <xsl:for-each select="*">
            <xsl:call-template name="check-word">
              <xsl:with-param name="kind" select="'number'"/>
            </xsl:call-template>
          </xsl:for-each>
        </xsl:when>
        <xsl:when test="$name = 'font' and self::font">
          <xsl:call-template name="check-font"/>
        </xsl:when>
        <xsl:when test="($name = 'windowTitle' or $name = 'text' or $setting) and self::string">
          <xsl:call-template name="check-value"/>
        </xsl:when>
        <xsl:when test="$name = 'windowIcon' and self::iconset
                        or $name = 'pixmap' and self::pixmap">
          <xsl:call-template name="check-picture"/>
        </xsl:when>
        <xsl:when test="$name = 'focusPolicy' and self::enum">
          <!-- A picture never takes focus; the class says so on every toolkit. -->
          <xsl:call-template name="check-word">
            <xsl:with-param name="kind" select="'Qt::NoFocus'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$setting and self::number">
          <xsl:call-template name="check-word">
            <xsl:with-param name="kind" select="'count'"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="..">
            <xsl:call-template name="refuse">
              <xsl:with-param name="what" select="concat(
                  'a property the design table does not know: ', $name,
                  ' (&lt;', name(*), '&gt;)')"/>
            </xsl:call-template>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <!-- A child element of the form that names one of its controls. -->
  <xsl:template name="check-control-named">
    <xsl:param name="what"/>
    <xsl:call-template name="check-word">
      <xsl:with-param name="kind" select="'name'"/>
    </xsl:call-template>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="not($controls[@name = normalize-space(current())])"/>
      <xsl:with-param name="what" select="concat($what, normalize-space())"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A widget's class, written in the namespace hizuke or in none. -->
  <xsl:template name="class-name">
    <xsl:value-of select="substring(@class, 1 + 8 * starts-with(@class, 'hizuke::'))"/>
  </xsl:template>

  <xsl:template name="check-widget">
    <xsl:param name="is-form"/>
    <xsl:variable name="class"><xsl:call-template name="class-name"/></xsl:variable>
    <xsl:call-template name="check-name">
      <xsl:with-param name="name" select="$class"/>
      <xsl:with-param name="what"
                      select="concat('a widget class the design table does not know: ', @class)"/>
    </xsl:call-template>
    <xsl:call-template name="check-name">
      <xsl:with-param name="name" select="string(@name)"/>
      <xsl:with-param name="what" select="concat(
          'a widget name that is no C++ name: &quot;', @name, '&quot;')"/>
    </xsl:call-template>
    <xsl:call-template name="check-elements-only"/>
    <xsl:for-each select="*">
      <xsl:choose>
        <xsl:when test="self::property"><xsl:call-template name="check-property"/></xsl:when>
        <xsl:when test="self::widget and $is-form"/>
        <xsl:when test="self::zorder and $is-form">
          <!-- The stacking order, which Qt Designer may write. The controls do not overlap,
               so it shows nowhere; it must name them all the same. -->
          <xsl:call-template name="check-control-named">
            <xsl:with-param name="what" select="'the stacking order names no control: '"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="refuse">
            <xsl:with-param name="what" select="concat(
                'an element the design table does not know here: &lt;', name(), '&gt;')"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="check-layout">
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="not(self::ui)"/>
      <xsl:with-param name="what" select="concat(
          'a layout file starts with &lt;ui&gt;, not &lt;', name(), '&gt;')"/>
    </xsl:call-template>
    <xsl:call-template name="check-elements-only"/>
    <xsl:for-each select="*">
      <!-- Besides the window: what Qt Designer keeps for itself, the classes' headers,
           resource files, declared slots, layout spacing and notes. -->
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="not(contains(concat(
            ' widget class tabstops connections',
            ' customwidgets resources slots layoutdefault author comment '),
            concat(' ', name(), ' ')))"/>
        <xsl:with-param name="what" select="concat(
            'an element the design table does not know here: &lt;', name(), '&gt;')"/>
      </xsl:call-template>
      <xsl:if test="self::widget or self::class or self::tabstops or self::connections">
        <xsl:call-template name="check-once"/>
      </xsl:if>
    </xsl:for-each>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="not($form)"/>
      <xsl:with-param name="what"
                      select="'the layout has no form: no &lt;widget&gt; in &lt;ui&gt;'"/>
    </xsl:call-template>
    <xsl:for-each select="class">
      <xsl:call-template name="check-word">
        <xsl:with-param name="kind" select="'name'"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="tabstops | connections">
      <xsl:call-template name="check-elements-only"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="check-tabstop">
    <xsl:call-template name="check-known">
      <xsl:with-param name="known" select="'tabstop '"/>
    </xsl:call-template>
    <xsl:call-template name="check-control-named">
      <xsl:with-param name="what" select="'a tab stop that is no control: '"/>
    </xsl:call-template>
  </xsl:template>

  <!-- One event bound to its handler, a member of the form's class. -->
  <xsl:template name="check-connection">
    <xsl:call-template name="check-known">
      <xsl:with-param name="known" select="'connection '"/>
    </xsl:call-template>
    <xsl:call-template name="refuse">
      <xsl:with-param name="if" select="$form-class = '' or $header = ''"/>
      <xsl:with-param name="what"
          >a handler needs the form's &lt;class&gt; and its header (-DHEADER=...)</xsl:with-param>
    </xsl:call-template>
    <!-- The hints are where Qt Designer draws the connection's arrow. -->
    <xsl:call-template name="check-fields">
      <xsl:with-param name="names" select="'sender signal receiver slot '"/>
      <xsl:with-param name="passed-over" select="'hints '"/>
    </xsl:call-template>
    <xsl:for-each select="sender | receiver">
      <xsl:call-template name="check-word">
        <xsl:with-param name="kind" select="'name'"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="signal | slot">
      <xsl:call-template name="check-word">
        <xsl:with-param name="kind" select="'call'"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="sender">
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="not(normalize-space() = $form/@name
                                              or $controls[@name = normalize-space(current())])"/>
        <xsl:with-param name="what" select="concat('an event of ', normalize-space(),
                                                   ', which is neither the form nor a control')"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="receiver">
      <xsl:call-template name="refuse">
        <xsl:with-param name="if" select="normalize-space() != $form/@name"/>
        <xsl:with-param name="what"
            select="concat('a handler of ', normalize-space(), ', not of the form ', $form/@name)"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- The table -->

  <!-- The text as a C++ string literal. -->
  <xsl:template name="literal">
    <xsl:param name="text"/>
    <xsl:text>"</xsl:text>
    <xsl:call-template name="escaped">
      <xsl:with-param name="text" select="$text"/>
    </xsl:call-template>
    <xsl:text>"</xsl:text>
  </xsl:template>

  <!-- Tells the compiler that what follows comes from the current element's line of the
       layout, so that a name it does not know is reported where the layout gives it. -->
  <xsl:template name="line">
    <xsl:value-of select="concat('#line ', saxon:line-number(), ' ')"/>
    <xsl:call-template name="literal">
      <xsl:with-param name="text" select="saxon:systemId()"/>
    </xsl:call-template>
    <xsl:text>&#10;</xsl:text>
  </xsl:template>

  <xsl:template name="escaped">
    <xsl:param name="text"/>
    <xsl:variable name="plain" select="string-length(
        substring-before(concat(translate($text, $specials, '\\\\\'), '\'), '\'))"/>
    <xsl:value-of select="substring($text, 1, $plain)"/>
    <xsl:if test="$plain &lt; string-length($text)">
      <xsl:value-of
          select="concat('\', translate(substring($text, $plain + 1, 1), $specials, $escapes))"/>
      <xsl:call-template name="escaped">
        <xsl:with-param name="text" select="substring($text, $plain + 2)"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The text an iconset holds beside its states. -->
  <xsl:template name="own-picture">
    <xsl:variable name="own">
      <xsl:for-each select="text()"><xsl:value-of select="."/></xsl:for-each>
    </xsl:variable>
    <xsl:value-of select="normalize-space($own)"/>
  </xsl:template>

  <!-- The picture of a pixmap or an iconset. -->
  <xsl:template name="picture">
    <xsl:choose>
      <xsl:when test="normaloff"><xsl:value-of select="normalize-space(normaloff)"/></xsl:when>
      <xsl:when test="self::iconset"><xsl:call-template name="own-picture"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space()"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The initialiser of one widget, the form or one control, on lines of its own:
       {class, name, {x, y, width, height}, {face, height, bold, italic}, caption, picture,
        {settings}}. Each setting is on a line of its own, from its property's line. -->
  <xsl:template name="widget">
    <xsl:param name="is-form" select="false()"/>
    <xsl:param name="indent"/>
    <xsl:call-template name="check-widget">
      <xsl:with-param name="is-form" select="$is-form"/>
    </xsl:call-template>
    <xsl:variable name="class"><xsl:call-template name="class-name"/></xsl:variable>
    <xsl:variable name="rect" select="property[@name = 'geometry']/rect"/>
    <xsl:variable name="font" select="property[@name = 'font']/font"/>
    <xsl:variable name="height" select="property[@name = 'FontHeight']/number"/>
    <xsl:variable name="caption" select="property[@name = 'windowTitle' or @name = 'text']/string"/>
    <xsl:variable name="picture" select="property[@name = 'windowIcon']/iconset
                                         | property[@name = 'pixmap']/pixmap"/>
    <xsl:variable name="settings" select="property[@stdset = '0']
        [number or string and not(@name = 'windowTitle' or @name = 'text')]"/>
    <xsl:call-template name="line"/>
    <xsl:value-of select="concat($indent, '{&quot;', $class, '&quot;, &quot;', @name, '&quot;, {')"/>
    <xsl:for-each select="$rect">
      <xsl:value-of select="concat(normalize-space(x), ', ', normalize-space(y), ', ',
                                   normalize-space(width), ', ', normalize-space(height))"/>
    </xsl:for-each>
    <xsl:if test="not($rect)">0, 0, 0, 0</xsl:if>
    <xsl:text>}, {</xsl:text>
    <xsl:call-template name="literal">
      <xsl:with-param name="text" select="string($font/family)"/>
    </xsl:call-template>
    <xsl:value-of select="concat(', ', normalize-space($height), substring('0', 1, not($height)),
        ', ', normalize-space($font/bold), substring('false', 1, 5 * not($font/bold)),
        ', ', normalize-space($font/italic), substring('false', 1, 5 * not($font/italic)), '}, ')"/>
    <xsl:call-template name="literal">
      <xsl:with-param name="text" select="string($caption[last()])"/>
    </xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:variable name="path">
      <xsl:for-each select="$picture[last()]"><xsl:call-template name="picture"/></xsl:for-each>
    </xsl:variable>
    <xsl:call-template name="literal">
      <xsl:with-param name="text" select="string($path)"/>
    </xsl:call-template>
    <xsl:text>, {</xsl:text>
    <xsl:for-each select="$settings">
      <xsl:text>&#10;</xsl:text>
      <xsl:call-template name="line"/>
      <xsl:value-of select="concat($indent, '  {DesignedSetting(')"/>
      <xsl:call-template name="literal">
        <xsl:with-param name="text" select="string(@name)"/>
      </xsl:call-template>
      <xsl:text>), </xsl:text>
      <xsl:call-template name="literal">
        <xsl:with-param name="text" select="concat(normalize-space(number), string(string))"/>
      </xsl:call-template>
      <xsl:text>},</xsl:text>
    </xsl:for-each>
    <xsl:if test="$settings"><xsl:value-of select="concat('&#10;', $indent)"/></xsl:if>
    <xsl:text>}},&#10;</xsl:text>
  </xsl:template>

  <!-- One event bound to its handler: the event a member of the sender's class (Click is
       OnClick), the handler a member of the form's class. -->
  <xsl:template name="connection">
    <xsl:call-template name="check-connection"/>
    <xsl:variable name="sender" select="normalize-space(sender)"/>
    <xsl:variable name="sender-class">
      <xsl:for-each select="(($form | $controls)[@name = $sender])[1]">
        <xsl:call-template name="class-name"/>
      </xsl:for-each>
    </xsl:variable>
    <xsl:for-each select="signal"><xsl:call-template name="line"/></xsl:for-each>
    <xsl:value-of select="concat('      {&quot;', $sender, '&quot;, &amp;EventOf&lt;&amp;',
        $sender-class, '::On', substring-before(normalize-space(signal), '('), '&gt;,&#10;')"/>
    <xsl:for-each select="slot"><xsl:call-template name="line"/></xsl:for-each>
    <xsl:value-of select="concat('       &amp;HandlerOf&lt;&amp;', $form-class, '::',
        substring-before(normalize-space(slot), '('), '&gt;},&#10;')"/>
  </xsl:template>

  <xsl:template match="/">
    <xsl:for-each select="*"><xsl:call-template name="check-layout"/></xsl:for-each>
    <xsl:value-of select="concat('// Made from ', $source,
        ' by cmake/DesignTable.xsl; edit the layout file instead.&#10;#include &quot;', $header,
        substring('platform/vcl/Design.h', 1, 100 * ($header = '')), '&quot;&#10;&#10;',
        'namespace hizuke {&#10;&#10;const TFormDesign&amp; ', $function, '() {&#10;',
        '  static const TFormDesign design{&#10;')"/>
    <xsl:for-each select="$form">
      <xsl:call-template name="widget">
        <xsl:with-param name="is-form" select="true()"/>
        <xsl:with-param name="indent" select="'    '"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:for-each select="$controls">
      <xsl:call-template name="widget">
        <xsl:with-param name="indent" select="'      '"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:text>    },&#10;</xsl:text>
    <xsl:for-each select="/ui/tabstops"><xsl:call-template name="line"/></xsl:for-each>
    <xsl:text>    {</xsl:text>
    <xsl:for-each select="/ui/tabstops/*">
      <xsl:call-template name="check-tabstop"/>
      <xsl:value-of select="concat('&quot;', normalize-space(), '&quot;, ')"/>
    </xsl:for-each>
    <xsl:text>},&#10;    {&#10;</xsl:text>
    <xsl:for-each select="/ui/connections/*">
      <xsl:call-template name="connection"/>
    </xsl:for-each>
    <xsl:text>    },&#10;  };&#10;  return design;&#10;}&#10;&#10;</xsl:text>
    <xsl:text>}  // namespace hizuke&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
