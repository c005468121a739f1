// sonvira-template-bench: the HTML template engine (values taken from the history, then the
// expansion) on a 30-tag template over histories of 10, 100 and 1,000 songs, side by side with
// Jinja2 rendering the equivalent template from the same songs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/xml/Xml.h"
#include "output/HtmlTemplate.h"

namespace {

using namespace sonvira;

// The 21 field names shared by both templates, the history XML and the JSON data, so both engines
// fill the same fields with the same values.
const char* const kFields[] = {"Album",  "Title",      "Artist",        "Track",        "Year",   "Genre",
                               "Comment", "ImageUrl",  "Bitrate",       "SongLength",   "PlaylistIndex",
                               "SongPosition", "ImageCount", "Rating",  "Composer",     "StartTime",
                               "Encoder", "Link",      "Size",          "Copyright",    "Language"};

// 30 tags: 3 outside the block, 21 fields and 2 image tags in it, the block and play-state pairs.
std::string SonviraTemplate() {
  std::string text = "<html><head><title>[sv:Title1] - [sv:Artist1]</title></head><body>\n"
                     "[sv:IsPlaying]<p>playing</p>[/sv:IsPlaying][sv:NotPlaying]<p>stopped</p>[/sv:NotPlaying]\n"
                     "<p>state [sv:Playing]</p><ol>[sv:Song]<li>";
  // Each field's tag sits inside the Song block, so it is expanded once for every song.
  for (const char* field : kFields) text += std::string("<span>") + field + ": [sv:" + field + "]</span>";
  return text + "<img src=\"data:[sv:Image_1.ContentType];base64,[sv:Image_1.Data]\"></li>[/sv:Song]</ol></body></html>\n";
}

std::string JinjaTemplate() {
  // The same page in Jinja2: the two play-state blocks become tests on the string playing, and the
  // title takes the first song, as Title1 and Artist1 do.
  std::string text = "<html><head><title>{{ songs[0].Title }} - {{ songs[0].Artist }}</title></head><body>\n"
                     "{% if playing != '0' %}<p>playing</p>{% endif %}{% if playing != '1' %}<p>stopped</p>{% endif %}\n"
                     "<p>state {{ playing }}</p><ol>{% for s in songs %}<li>";
  for (const char* field : kFields) text += std::string("<span>") + field + ": {{ s." + field + " }}</span>";
  return text + "<img src=\"data:{{ s.ContentType }};base64,{{ s.Data }}\"></li>{% endfor %}</ol></body></html>\n";
}

// The same text in both data sets, for example "Title of song 3".
std::string FieldValue(const std::string& field, int song) { return field + " of song " + std::to_string(song); }
// 2000 'Q' characters, all of them valid base64.
const std::string kImageData(2000, 'Q');  // a small cover, base64

// The history document the template engine reads: Playing is 1, and each song has a
// percent-encoded file name, every field, and one cover image as CDATA.
std::string HistoryXml(int songs) {
  std::string xml = "<SVSongs><Playing>1</Playing>";
  for (int i = 0; i < songs; ++i) {
    xml += "<Song Filename=\"C%3A%5Csong" + std::to_string(i) + ".mp3\">";
    for (const char* field : kFields) xml += std::string("<") + field + ">" + FieldValue(field, i) + "</" + field + ">";
    xml += "<Image><ContentType>image/jpeg</ContentType><ImageType>Cover</ImageType><Description/><Data><![CDATA[" +
           kImageData + "]]></Data></Image></Song>";
  }
  return xml + "</SVSongs>";
}

std::string JsonData(int songs) {
  // playing is a string, so the template's comparisons with '0' and '1' match the history's text.
  std::string json = "{\"playing\": \"1\", \"songs\": [";
  for (int i = 0; i < songs; ++i) {
    json += i ? ", {" : "{";
    for (const char* field : kFields) json += std::string("\"") + field + "\": \"" + FieldValue(field, i) + "\", ";
    json += "\"ContentType\": \"image/jpeg\", \"Data\": \"" + kImageData + "\"}";
  }
  return json + "]}";
}

// Fewer renders for larger histories: 10 songs give 2,000 renders, 100 give 200, and 1,000 give 20
// (the floor of 5 is never reached here).
int Repetitions(int songs) { return std::max(5, 20000 / songs); }

struct TSonviraTimes {
  double build = 1e9;      // what a connection's Build does: values from the history, then the page
  double expansion = 1e9;  // the page alone, from values already taken (as Jinja2 renders from its dicts)
  std::size_t pageBytes = 0;
};

// The history is parsed once, outside the timing; each repetition times BuildValues plus
// ExpandTemplate as the build, and ExpandTemplate alone as the expansion. Starting at 1e9, the
// minimum of each is kept.
TSonviraTimes SonviraSeconds(int songs) {
  const TXmlDocument history = ParseXml(HistoryXml(songs), "history.xml");
  const std::string templateText = SonviraTemplate();
  TSonviraTimes times;
  using Clock = std::chrono::steady_clock;
  for (int r = 0; r < Repetitions(songs); ++r) {
    const auto start = Clock::now();
    const THtmlValues values = BuildValues(history.get());
    const auto valuesTaken = Clock::now();
    const std::string page = ExpandTemplate(templateText, values, values.SongCount());
    const auto end = Clock::now();
    times.build = std::min(times.build, std::chrono::duration<double>(end - start).count());
    times.expansion = std::min(times.expansion, std::chrono::duration<double>(end - valuesTaken).count());
    times.pageBytes = page.size();
  }
  return times;
}

// Writes the data and the template to the folder and runs the Python script with the same number
// of repetitions; the first number it prints is taken as seconds.
double JinjaSeconds(int songs, const std::filesystem::path& folder) {
  const auto data = folder / ("songs-" + std::to_string(songs) + ".json");
  const auto templateFile = folder / "template.j2";
  std::ofstream(data) << JsonData(songs);
  std::ofstream(templateFile) << JinjaTemplate();
  const std::string command = "/usr/bin/python3 '" SONVIRA_BENCH_DIR "/jinja_render.py' '" + data.string() + "' '" +
                              templateFile.string() + "' " + std::to_string(Repetitions(songs));
  FILE* pipe = popen(command.c_str(), "r");
  double seconds = -1;
  if (pipe) {
    // -1 means no time came back, either because popen failed or because the output did not start
    // with a number.
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
  }
  return seconds;
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "sonvira-template-bench";
  std::filesystem::create_directories(folder);
  std::printf("30-tag template over a history with a 2 KB cover per song; best of repeated renders.\n"
              "Build: what a connection does (values taken from the history document, then the page).\n"
              "Page: the expansion alone, from values in memory, as Jinja2 renders from its dicts.\n\n");
  std::printf("%6s %11s | %9s %9s %9s | %9s | %9s %9s\n", "songs", "page bytes", "build ms", "page ms", "build/song",
              "Jinja2 ms", "vs build", "vs page");
  for (const int songs : {10, 100, 1000}) {
    const TSonviraTimes ours = SonviraSeconds(songs);
    const double peer = JinjaSeconds(songs, folder);
    // Without a Jinja2 time, both ratios print as 0.0x.
    std::printf("%6d %11zu | %9.3f %9.3f %7.2f us | %9.3f | %8.1fx %8.1fx\n", songs, ours.pageBytes, ours.build * 1e3,
                ours.expansion * 1e3, ours.build * 1e6 / songs, peer * 1e3, peer > 0 ? peer / ours.build : 0.0,
                peer > 0 ? peer / ours.expansion : 0.0);
  }
  // The JSON and template files are removed along with the folder.
  std::filesystem::remove_all(folder);
  return 0;
}
