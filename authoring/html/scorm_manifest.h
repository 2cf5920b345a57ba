// The manifest of a SCORM package (imsmanifest.xml): one organisation of one item, a shareable
// content object whose launch page is the quiz's web page. SCORM 1.2 and SCORM 2004 4th edition
// differ in their namespaces, their schema version and the spelling of scormType.
#pragma once

#include <string>

enum ScormVersion { kScorm12, kScorm2004 };

// The value the page's data block gives for the version ("1.2" or "2004").
const char* scormVersionName(ScormVersion version);

// The page the manifest launches, at the top of the package.
inline constexpr const char* kScormLaunchPage = "index.html";

// The manifest for a package whose identifier and title are given as UTF-8 (escaped here).
std::string scormManifest(ScormVersion version, const std::string& identifier,
                          const std::string& title);

// Text made safe inside XML: & < > " and ' as entities, and the control characters XML 1.0
// cannot hold left out.
std::string xmlEscaped(const std::string& utf8);
