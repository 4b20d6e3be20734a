/*
 * Checks the bundled HTML help file and the helpers that build and open addresses of its topics.
 * HelpText reads the whole file named by the CORVALE_HELP_FILE macro. Matches gathers the first
 * capture group of every regex match into a multiset, so repeats can be counted. The tests require
 * each topic in kHelpTopics to own one id and one section, every internal link to land on an id,
 * the page to load nothing from outside, and the opener to try the topic before the bare page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "editor/dialogs/helptopics.h"

namespace corvale::editor {
namespace {

std::string HelpText() {
  // Binary mode keeps the bytes as they are; a missing file gives an empty string, which the first
  // test's ASSERT_FALSE stops on.
  std::ifstream in(CORVALE_HELP_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::multiset<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    // Group 1 is the bracketed part of the pattern, e.g. the value inside id="…", not the whole
    // match.
    found.insert((*it)[1].str());
  }
  return found;
}

TEST(HelpFileTest, EveryTopicHasOneSectionAndEveryLinkArrives) {
  const std::string help = HelpText();
  ASSERT_FALSE(help.empty());
  const std::multiset<std::string> ids = Matches(help, std::regex(R"re(\bid="([^"]+)")re"));
  for (const char* topic : kHelpTopics) {
    EXPECT_EQ(ids.count(topic), 1u) << topic;
    // The id must belong to a section element, not just to any tag.
    EXPECT_NE(help.find(std::string("<section id=\"") + topic + "\""), std::string::npos) << topic;
  }
  // Every id in the file must be unique, not only the listed topics.
  for (const std::string& id : ids) EXPECT_EQ(ids.count(id), 1u) << "repeated id " << id;
  const std::multiset<std::string> links = Matches(help, std::regex(R"re(href="#([^"]*)")re"));
  EXPECT_FALSE(links.empty());
  // An empty fragment, href="#", yields "" and fails, because no id is empty.
  for (const std::string& link : links) EXPECT_EQ(ids.count(link), 1u) << "#" << link;
}

TEST(HelpFileTest, TheFileStandsAlone) {
  const std::string help = HelpText();
  EXPECT_NE(help.find("<meta charset=\"utf-8\">"), std::string::npos);
  // No pictures, scripts, style sheets or pages fetched from anywhere.
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "url(", "@import"}) {
    EXPECT_EQ(help.find(outside), std::string::npos) << outside;
  }
  // The first character class excludes '#', so only links leading out of the file are collected.
  const std::multiset<std::string> links = Matches(help, std::regex(R"re(href="([^#"][^"]*)")re"));
  // gtest evaluates the streamed message only on failure, so *links.begin() is never read from an
  // empty set.
  EXPECT_TRUE(links.empty()) << *links.begin();
}

TEST(HelpFileTest, TopicAddressesPointIntoTheFileBesideTheProgram) {
  // The space in the file name becomes %20, and the folder gives the same address with or without
  // a trailing slash.
  const std::string expected = "file:///opt/corvale/Autorun%20Corvale%20Help.html#qlet4351";
  EXPECT_EQ(HelpTopicUrl("/opt/corvale", kHelpCreatingAutorun), expected);
  EXPECT_EQ(HelpTopicUrl("/opt/corvale/", kHelpCreatingAutorun), expected);
  EXPECT_EQ(HelpTopicUrl("/home/a b/", "shapesetc"),
            "file:///home/a%20b/Autorun%20Corvale%20Help.html#shapesetc");
}

TEST(HelpFileTest, ATopicThatWillNotOpenFallsBackToThePage) {
  const std::string topic = HelpTopicUrl("/opt/corvale", kHelpAutoSeek);
  const std::string page = "file:///opt/corvale/Autorun%20Corvale%20Help.html";
  EXPECT_EQ(HelpPageUrl("/opt/corvale/"), page);
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> accepts;
    std::vector<std::string> tried;
    bool opened;
  };
  // Each case's callback decides which addresses open. "page only" refuses anything with a
  // fragment, so the topic is tried first and the bare page second.
  const std::vector<Case> cases{
      {"topic", [](const std::string&) { return true; }, {topic}, true},
      {"page only",
       [](const std::string& address) { return address.find('#') == std::string::npos; },
       {topic, page},
       true},
      {"nothing", [](const std::string&) { return false; }, {topic, page}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tried;
    // Records every address OpenHelpTopic tries, in order, so the fallback sequence can be
    // compared.
    const auto open = [&](const std::string& address) {
      tried.push_back(address);
      return c.accepts(address);
    };
    EXPECT_EQ(OpenHelpTopic("/opt/corvale", kHelpAutoSeek, open), c.opened) << c.name;
    EXPECT_EQ(tried, c.tried) << c.name;
  }
  // With no opener, nothing can be tried and the result is false.
  EXPECT_FALSE(OpenHelpTopic("/opt/corvale", kHelpAutoSeek, nullptr));
}

}  // namespace
}  // namespace corvale::editor
