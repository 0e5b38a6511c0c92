# SPDX-License-Identifier: MIT
# hizuke_embed_manifest(<target> WINDOW|CONSOLE "<description>")
# Embeds the application manifest (cmake/Manifest.xml.in) in a Windows program as its manifest
# resource (RT_MANIFEST, id 1). A WINDOW program also asks for the common controls' version 6,
# with visual styles, and draws at the display's own density on every monitor. The .rc made
# is returned in HIZUKE_MANIFEST_RC_<target>, for test programs that should run alike.
function(hizuke_embed_manifest target kind description)
  set(MANIFEST_NAME io.github.hizuke.${target})
  set(MANIFEST_DESCRIPTION "${description}")
  set(MANIFEST_DEPENDENCY "")
  set(MANIFEST_DPI "")
  if(kind STREQUAL "WINDOW")
    set(MANIFEST_DEPENDENCY "
  <!-- The common controls with visual styles. -->
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"
                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>
    </dependentAssembly>
  </dependency>")
    set(MANIFEST_DPI "
      <!-- The window scales itself to each monitor's density; Windows before 10 1703 read
           the older setting. -->
      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>
      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>")
  elseif(NOT kind STREQUAL "CONSOLE")
    message(FATAL_ERROR "hizuke_embed_manifest: ${kind} is neither WINDOW nor CONSOLE")
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Manifest.xml.in ${manifest} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
  # 1 is CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 is RT_MANIFEST.
  file(CONFIGURE OUTPUT ${rc} CONTENT "1 24 \"${manifest}\"\n")
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${rc})
  set(HIZUKE_MANIFEST_RC_${target} ${rc} CACHE INTERNAL "")
endfunction()
