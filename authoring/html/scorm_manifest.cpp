/*
 * Builds the XML manifest of a SCORM package as one string. scormManifest escapes the identifier
 * and title once, writes a head that depends on the version, then appends a tail that both
 * versions share except for two attributes. The elements refer to one another by names made from
 * the same escaped identifier with fixed endings, so matching endings must change together.
 */
#include "authoring/html/scorm_manifest.h"

const char* scormVersionName(ScormVersion version)
{
    return version == kScorm2004 ? "2004" : "1.2";
}

std::string xmlEscaped(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        // A plain char may be signed, so without the cast UTF-8 bytes from 0x80 up could compare
        // below 0x20 and be dropped.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Other bytes below 0x20 vanish without an error: 'a', 0x01, '&' comes out as
            // "a&amp;".
            if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

std::string scormManifest(ScormVersion version, const std::string& identifier,
                          const std::string& title)
{
    const std::string id = xmlEscaped(identifier);
    // The title is written twice, for the organization and for its item; an empty one becomes
    // "Zibel".
    const std::string name = xmlEscaped(title.empty() ? "Zibel" : title);
    const bool v2004 = version == kScorm2004;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Both heads bind the prefix adlcp, each to its own namespace, because the shared tail uses it
    // on the resource element.
    if (v2004) {
        xml += "<manifest identifier=\"" + id + "\" version=\"1\"\n"
               "  xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
               "  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
               "  xmlns:adlseq=\"http://www.adlnet.org/xsd/adlseq_v1p3\"\n"
               "  xmlns:adlnav=\"http://www.adlnet.org/xsd/adlnav_v1p3\"\n"
               "  xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\"\n"
               "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
               "  xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
               "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd "
               "http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd "
               "http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd "
               "http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd\">\n"
               "  <metadata>\n    <schema>ADL SCORM</schema>\n"
               "    <schemaversion>2004 4th Edition</schemaversion>\n  </metadata>\n";
    } else {
        xml += "<manifest identifier=\"" + id + "\" version=\"1\"\n"
               "  xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
               "  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
               "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
               "  xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
               "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 "
               "imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 "
               "adlcp_rootv1p2.xsd\">\n"
               "  <metadata>\n    <schema>ADL SCORM</schema>\n"
               "    <schemaversion>1.2</schemaversion>\n  </metadata>\n";
    }
    // With identifier q1, the default names organization q1-org, and item q1-item points through
    // identifierref to resource q1-sco; renaming one end alone breaks the link. Only version 1.2
    // writes isvisible, and XML names are case-sensitive, so scormType and scormtype are different
    // attributes.
    xml += "  <organizations default=\"" + id + "-org\">\n"
           "    <organization identifier=\"" + id + "-org\">\n"
           "      <title>" + name + "</title>\n"
           "      <item identifier=\"" + id + "-item\" identifierref=\"" + id + "-sco\"" +
           (v2004 ? "" : " isvisible=\"true\"") + ">\n"
           "        <title>" + name + "</title>\n"
           "      </item>\n"
           "    </organization>\n"
           "  </organizations>\n"
           "  <resources>\n"
           "    <resource identifier=\"" + id + "-sco\" type=\"webcontent\" adlcp:" +
           (v2004 ? "scormType" : "scormtype") + "=\"sco\" href=\"" + kScormLaunchPage + "\">\n"
           "      <file href=\"" + kScormLaunchPage + "\"/>\n"
           "    </resource>\n"
           "  </resources>\n"
           "</manifest>\n";
    return xml;
}
