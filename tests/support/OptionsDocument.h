#pragma once
// Options files as the configuration dialog writes them, for the plug-in in the simulated player
// (tests, the host's demo, the publish benchmark).
#include <string>

namespace sonvira::test {

// A Local Save connection that writes an HTML page from a template for .mp3 songs; `folder` is
// a Windows name.
inline std::string LocalSaveConnection(const std::string& name, const std::string& folder, const std::string& fileName,
                                       int history, const std::string& templateName = "template.html") {
  return "<connection><method>Local Save</method><name>" + name + "</name><path>" + folder + "</path><filename>" +
         fileName + "</filename><file format=\"html\"><template>" + templateName + "</template></file><history>" +
         std::to_string(history) + "</history><frequency>1</frequency>"
         "<extensions><extension name=\"mp3\">true</extension></extensions></connection>";
}

// These <connection> elements and the global options: enabled, icon, no dialog, small images
// and no cover search; `proxy` the content of <proxy>, none when empty; `more`: options after it.
inline std::string OptionsDocument(const std::string& connections, int updateTime, std::string proxy = "",
                                   const std::string& more = "") {
  if (proxy.empty()) proxy = "<address></address><username></username><password></password><port></port>";
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE Sonvira PUBLIC \"-//Sonvira//DTD Config 2.0//EN\" \"sonvira.dtd\">\n"
         "<Sonvira><Connections>" + connections + "</Connections><Options><errors>true</errors><icon>true</icon>"
         "<dialog>false</dialog><enabled>true</enabled><updatetime>" + std::to_string(updateTime) +
         "</updatetime><image>small</image><amazon_id></amazon_id><proxy>" + proxy + "</proxy>" + more +
         "</Options></Sonvira>\n";
}

}  // namespace sonvira::test
