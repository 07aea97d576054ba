/*
 * Tests that loading a skin's XML turns it into the expected script text, controls, settings,
 * window look or error. The fixture puts two small pictures into a temporary directory, and its
 * helper writes the XML there, builds a TSkinForm on that file, runs LoadSkin and hands the form
 * back for inspection. Whatever the skin refers to, such as pictures, stored settings or a FIFO,
 * has to exist in the directory before LoadSkin runs. Expected scripts are assembled from small
 * builders that quote the skin's own path, so they are computed at run time. The log book is
 * reached through a shared instance and outlives a single form, and the last test needs no skin
 * file at all.
 */
#include "skin/skin_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include "app/log_book.h"
#include "app/xml_document.h"
#include "skin/skin_form.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;

// Lines joined with CR LF, each one ended by it.
std::string crlf(std::initializer_list<std::string> lines) {
  // An empty string still yields a bare CR LF, which is how the expected scripts spell an empty
  // line in a function body.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The helpers are public because the case lambdas call them through a SkinLoaderTest reference
// from inside a derived test class, where protected access would not compile. GoogleTest builds a
// new fixture for each test, so tests do not share dir.
class SkinLoaderTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The two formats matter: RGB32 has no alpha channel and ARGB32 has one, and the tests expect
    // a different transparent or region colour for each. The sizes 5x3 and 8x6 differ so that an
    // assertion shows which picture was used.
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString(dir / "pic.png"));
    QImage alpha(8, 6, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    alpha.save(QString::fromStdString(dir / "alpha.png"));
  }

  // Loads `xml` as the skin file "<dir>/s.xml".
  std::unique_ptr<TSkinForm> Load(const std::string& xml) {
    writeFile(Skin(), xml);
    // Each skin here is new: no window configuration saved by an earlier one.
    std::filesystem::remove(dir / "s.config");
    // The skin must already be on disk here. The returned form owns the controls that tests refer
    // to by reference, so it has to stay alive as long as those references are used.
    auto form = std::make_unique<TSkinForm>(Skin());
    form->LoadSkin();
    return form;
  }
  std::string Skin() const { return dir / "s.xml"; }
  std::string Header() const { return crlf({"system.skinName = '" + Skin() + "';"}); }
  // Gives the three lines expected for a declared element. With id "" they become " = new text;",
  // ".id = '';" and the skinName line, which is what the case without an id compares against.
  std::string Declare(const std::string& id, const std::string& kind) const {
    return crlf({id + " = new " + kind + ";", id + ".id = '" + id + "';", id + ".skinName = '" + Skin() + "';"});
  }
  // This function closes each expected script, even when the root is not a skin and nothing else
  // follows the header.
  static std::string SetKey() { return crlf({"function system_setKey(key){", "system.event.key = key;", "}"}); }

  TempDir dir;
};

// Declarations come first in document order, then the event elements' creation code, then the
// handler functions, then system_setKey. The whole text is compared, so line ends and blank lines
// count too.
TEST_F(SkinLoaderTest, GeneratesTheScriptInDocumentOrder) {
  struct Case {
    const char* name;
    std::string xml;
    // Takes the fixture as an argument because the expected text contains the path of this test's
    // temporary directory.
    std::function<std::string(const SkinLoaderTest&)> script;
  };
  const Case cases[] = {
      {"window and image with a handler",
       "<skin><window id=\"w\"/><image id=\"pic\" onmousedown=\"w.left = 0;\"/></skin>",
       [](const SkinLoaderTest& t) {
         return t.Header() + t.Declare("w", "window") + t.Declare("pic", "image") +
                crlf({"function picOnMouseDown(){", "w.left = 0;", "}"}) + SetKey();
       }},
      {"handlers in fixed order, CDATA appended to text bodies",
       "<Skin><text id=\"t\"><onmousemove>m</onmousemove><onmousedown>d</onmousedown>"
       "<onmousedown><![CDATA[ if (a < b && c) x(); ]]></onmousedown></text></Skin>",
       [](const SkinLoaderTest& t) {
         // The skin gives onmousemove first, yet OnMouseDown is generated first. The two
         // onmousedown bodies join as "d" plus the CDATA text, whose leading and trailing spaces
         // are kept.
         return t.Header() + t.Declare("t", "text") +
                crlf({"function tOnMouseDown(){", "d if (a < b && c) x(); ", "}", "function tOnMouseMove(){", "m",
                      "}"}) +
                SetKey();
       }},
      {"text area values",
       "<skin><textarea id=\"a\" value=\"abc\"/><textarea id=\"b\" top=\"1\"/></skin>",
       [](const SkinLoaderTest& t) {
         // The value line directly follows its own declaration, and a text area without a value
         // still gets an empty one.
         return t.Header() + t.Declare("a", "textarea") + crlf({"a.value = 'abc';"}) + t.Declare("b", "textarea") +
                crlf({"b.value = '';"}) + SetKey();
       }},
      {"timer function always generated",
       "<skin><timer id=\"t1\" interval=\"0\"/><timer id=\"t2\"><ontimer>tick();</ontimer></timer></skin>",
       [](const SkinLoaderTest& t) {
         // t1 has no ontimer, so its function has one empty body line. Both timers are declared
         // before either function appears.
         return t.Header() + t.Declare("t1", "timer") + t.Declare("t2", "timer") +
                crlf({"function t1OnTimer(){", "", "}", "function t2OnTimer(){", "tick();", "}"}) + SetKey();
       }},
      {"event elements accumulate",
       "<skin><event oncreate=\"c1();\" ondestroy=\"d1();\"/><setting id=\"s\" value=\"1\"/>"
       "<event><oncreate>c2();</oncreate><ondestroy>d2();</ondestroy><onsettingchange>s();</onsettingchange>"
       "</event></skin>",
       [](const SkinLoaderTest& t) {
         // Creation code is gathered from both event elements and placed, without a function
         // around it, after the setting's declaration. OnDestroy is written once per event element
         // with all that has been gathered so far: d1 first, then d1 and d2.
         return t.Header() + t.Declare("s", "setting") + crlf({"c1();", "c2();"}) +
                crlf({"function OnDestroy(){", "d1();", "", "}", "function OnDestroy(){", "d1();", "d2();", "",
                      "}", "function OnSettingChange(){", "s();", "", "}"}) +
                SetKey();
       }},
      {"element without id", "<skin><text value=\"x\"/></skin>",
       [](const SkinLoaderTest& t) { return t.Header() + t.Declare("", "text") + SetKey(); }},
      {"web browser", "<skin><webbrowser id=\"b\" src=\"&lt;p&gt;hi&lt;/p&gt;\" onmouseup=\"u();\"/></skin>",
       [](const SkinLoaderTest& t) {
         // The src document does not appear in the script; only the declaration and the handler
         // do.
         return t.Header() + t.Declare("b", "webBrowser") + crlf({"function bOnMouseUp(){", "u();", "}"}) + SetKey();
       }},
      {"root that is not a skin", "<skins><text id=\"t\"/></skins>",
       [](const SkinLoaderTest& t) { return t.Header() + SetKey(); }},
      {"unknown kinds, deeper nesting and empty elements ignored",
       "<skin><picture id=\"p\"/><text/><group><text id=\"deep\"/></group></skin>",
       [](const SkinLoaderTest& t) { return t.Header() + SetKey(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Load(c.xml);
    EXPECT_EQ(form->Script.Script(), c.script(*this));
  }
}

// Layout, attributes versus child elements, and letter case of property names do not
// change what is built.
TEST_F(SkinLoaderTest, AttributeAndChildFormsBuildTheSame) {
  const std::string forms[] = {
      "<skin><image id=\"a\" src=\"pic.png\" OnMouseDown=\"x();\"/></skin>",
      "<skin>\n  <image>\n    <id>a</id>\n    <src>pic.png</src>\n    <onMouseDown>x();</onMouseDown>\n  </image>\n</skin>\n",
      "<skin><image src=\"pic.png\"><id>a</id><onmousedown>\n  <![CDATA[x();]]>\n</onmousedown></image></skin>",
  };
  std::string expected;
  for (const std::string& xml : forms) {
    SCOPED_TRACE(xml);
    auto form = Load(xml);
    ASSERT_EQ(form->Images.size(), 1u);
    TExImageItem& image = form->Images[0];
    EXPECT_EQ(image.script.id, "a");
    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.PicturePath(), dir / "pic.png");
    // The first form's script becomes the reference for the other two.
    if (expected.empty()) expected = form->Script.Script();
    EXPECT_EQ(form->Script.Script(), expected);
  }
  // Equal scripts could all lack the handler, so its text is checked as well. The white space
  // around the CDATA section in the third form leaves no trace in the body.
  EXPECT_NE(expected.find("function aOnMouseDown(){\r\nx();\r\n}"), std::string::npos);
}

// The attribute stands earlier in the text than the child element but is applied later, so
// "second" replaces "first".
TEST_F(SkinLoaderTest, AttributesComeAfterChildElements) {
  auto form = Load("<skin><text value=\"second\"><value>first</value><id>t</id></text></skin>");
  ASSERT_EQ(form->Labels.size(), 1u);
  EXPECT_EQ(form->Labels[0].text(), "second");
}

TEST_F(SkinLoaderTest, ImageSizingAndRotation) {
  auto form = Load(
      "<skin><image id=\"w\" src=\"pic.png\" width=\"9\"/>"
      "<image id=\"r\" rotation=\"90\" src=\"pic.png\"/>"
      "<image id=\"k\" src=\"alpha.png\" left=\"4\" top=\"2\" stretch=\"TRUE\" visible=\"false\"/></skin>");
  ASSERT_EQ(form->Images.size(), 3u);
  EXPECT_EQ(form->Images[0].size(), QSize(9, 0));  // width alone leaves the height at 0
  TExImageItem& rotated = form->Images[1];
  EXPECT_EQ(rotated.Rotation(), 90);
  EXPECT_EQ(rotated.Displayed().pixel(0, 0), QColor(Qt::red).rgb());  // rotated before any picture
  TExImageItem& keyed = form->Images[2];
  EXPECT_TRUE(keyed.Transparent());  // the PNG's alpha makes black transparent
  EXPECT_EQ(keyed.TransparentColor(), 0u);
  EXPECT_TRUE(keyed.Stretch());
  EXPECT_EQ(keyed.pos(), QPoint(4, 2));
  // In Qt, isVisible() is also false for a child of a window that is not shown; isHidden() tells
  // that the image itself was hidden.
  EXPECT_TRUE(keyed.isHidden());
  EXPECT_EQ(form->Images.Find("r"), &rotated);
}

TEST_F(SkinLoaderTest, TextControlsTakeTheirProperties) {
  auto form = Load(
      "<skin><window font=\"Noto Sans\" fontsize=\"11\" fontstyle=\"[italic]\"/>"
      "<text id=\"l\" value=\"a &amp; b\" alignment=\"Right\" fontstyle=\"[Bold, StrikeOut]\" fontcolor=\"#102030\""
      " autosize=\"false\" width=\"50\" height=\"20\" transparency=\"128\"/>"
      "<text id=\"plain\" value=\"x\"/>"
      "<textarea id=\"m\" multiline=\"false\" value=\"memo\"/></skin>");
  ASSERT_EQ(form->Labels.size(), 2u);
  TExLabelItem& label = form->Labels[0];
  EXPECT_EQ(label.text(), "a & b");
  EXPECT_EQ(label.size(), QSize(50, 20));
  EXPECT_TRUE(label.alignment() & Qt::AlignRight);
  EXPECT_TRUE(label.font().bold());
  EXPECT_TRUE(label.font().strikeOut());
  EXPECT_TRUE(label.font().italic());  // added to the window's style
  // The digits are read as red 10, green 20 and blue 30, in hexadecimal.
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(label.opacity, 128);
  TExLabelItem& plain = form->Labels[1];
  EXPECT_EQ(plain.font().family(), "Noto Sans");  // follows the window's font
  EXPECT_EQ(plain.font().pointSize(), 11);
  // Changing the form's font after loading tells inheritance from a copy: a label that had merely
  // copied "Noto Sans" would pass the checks above but fail the next one.
  form->setFont(QFont("Noto Serif"));
  EXPECT_EQ(plain.font().family(), "Noto Serif");
  EXPECT_EQ(label.font().family(), "Noto Sans");  // has a font of its own
  ASSERT_EQ(form->Memos.size(), 1u);
  // The expected text has a trailing space that the value attribute does not contain.
  EXPECT_EQ(form->Memos[0].Text(), "memo ");
  EXPECT_FALSE(form->Memos[0].MultiLine());
}

// The pane keeps the document; the browser engine starts only when the pane is shown.
TEST_F(SkinLoaderTest, WebPaneTakesItsDocumentWithoutStartingTheBrowser) {
  auto form = Load("<skin><webbrowser id=\"b\" src=\"&lt;p&gt;hi&lt;/p&gt;\" width=\"30\" height=\"20\""
                   " visible=\"false\"/></skin>");
  ASSERT_EQ(form->WebBrowsers.size(), 1u);
  TExWebItem& pane = form->WebBrowsers[0];
  EXPECT_EQ(pane.WrittenHtml(), "<p>hi</p>");
  EXPECT_EQ(pane.size(), QSize(30, 20));
  EXPECT_FALSE(pane.BrowserVisible());
  EXPECT_FALSE(pane.HasView());
}

TEST_F(SkinLoaderTest, SettingsTakeStoredValuesOrDefaults) {
  // The stored value is enciphered with the default pass phrase, so that loading has to decipher
  // it to arrive at "kept".
  std::string enciphered = TSettingCipher(kDefaultSettingPassPhrase).Encipher("kept");
  // Must be written before Load, which removes only s.config and so leaves this file alone. Keys
  // have the form "<id>.value"; the two empty values make the loader fall back to the skin's
  // defaults.
  writeFile(dir / "s_data.config",
            "<configuration><appSettings><add key=\"stored.value\" value=\"" + enciphered + "\"/>"
            "<add key=\"empty.value\" value=\"\"/><add key=\"plain.value\" value=\"\"/>"
            "</appSettings></configuration>");
  auto form = Load(
      "<skin><setting id=\"plain\"><defaultvalue>1</defaultvalue><value>2</value><type>None</type></setting>"
      "<setting id=\"stored\" value=\"d\" type=\"EditBox\" option=\"*\" cryptography=\" TRUE \" description=\"名前\"/>"
      "<setting id=\"empty\" value=\"fallback\"/></skin>");
  ASSERT_EQ(form->Settings.size(), 3u);
  const TSettingData& plain = form->Settings[0];
  // Both defaultvalue and value set the default, and here the value element, coming second,
  // replaces 1 with 2.
  EXPECT_EQ(plain.defaultValue, "2");
  EXPECT_EQ(plain.value, "2");
  EXPECT_EQ(plain.type, "none");
  const TSettingData& stored = form->Settings[1];
  EXPECT_EQ(stored.value, "kept");
  EXPECT_EQ(stored.type, "editbox");
  // Surrounding spaces are dropped and the letters lowered, so " TRUE " is kept as "true".
  EXPECT_EQ(stored.cryptography, "true");
  EXPECT_EQ(stored.description, "\x96\xBC\x91\x4F");  // 名前 in cp932
  EXPECT_EQ(form->Settings[2].value, "fallback");
  EXPECT_TRUE(form->GeneralMenuEnabled);
}

TEST_F(SkinLoaderTest, WindowLookFollowsTheBackground) {
  {
    auto form = Load("<skin><window id=\"w\" top=\"7\" left=\"3\"/><text id=\"t\" value=\"x\"/></skin>");
    EXPECT_TRUE(form->Look.colorKey);  // no background: only the elements show
    // The window is painted in the same colour that serves as the key, so its bare surface drops
    // out.
    EXPECT_EQ(form->Look.colorKeyValue, kMagenta);
    EXPECT_EQ(form->WindowColor(), kMagenta);
    EXPECT_EQ(form->pos(), QPoint(3, 7));
  }
  {
    auto form = Load("<skin><window width=\"99\" background=\"alpha.png\" transparency=\"300\"/></skin>");
    EXPECT_EQ(form->size(), QSize(8, 6));  // the picture's size wins over an earlier width
    EXPECT_EQ(form->FormRgn->RegionColor(), 0u);
    EXPECT_EQ(form->FormRgn->BackgroundPath(), dir / "alpha.png");
    EXPECT_FALSE(form->Look.colorKey);
    EXPECT_TRUE(form->Look.alphaBlend);
    // Only the low eight bits of the transparency remain: 300 - 256 = 44.
    EXPECT_EQ(form->Look.alphaBlendValue, 44);
  }
  {
    auto form = Load("<skin><window background=\"pic.png\" transparentcolor=\"#00ff00\" layermode=\"0\"/></skin>");
    // pic.png has no alpha, so the region colour is kMagenta, not the 0 seen with alpha.png. The
    // transparentcolor attribute sets the window's colour key and leaves the region colour as it
    // is.
    EXPECT_EQ(form->FormRgn->RegionColor(), kMagenta);
    EXPECT_TRUE(form->Look.colorKey);
    EXPECT_EQ(form->Look.colorKeyValue, 0x00FF00u);
  }
  {
    auto form = Load("<skin><window layermode=\"True\"/></skin>");
    EXPECT_TRUE(form->Look.layerMode);
    EXPECT_FALSE(form->TransparencyMenuEnabled);
  }
}

// Absurd sizes would take gigabytes; absurd positions overflow Qt's coordinates.
TEST_F(SkinLoaderTest, SizesAndPositionsAreClamped) {
  auto form = Load(
      "<skin><window width=\"-3\" height=\"2147483647\" left=\"2147483647\" top=\"-2147483648\"/>"
      "<textarea id=\"m\" width=\"1000000\" height=\"20\" left=\"-2147483648\"/></skin>");
  // Width -3 is raised to 0 and height 2147483647 is cut to 16384.
  EXPECT_EQ(form->size(), QSize(0, 16384));  // the window's place is then kept within reach
  ASSERT_EQ(form->Memos.size(), 1u);
  // The left edge stops at -16777216, the absent top stays 0, and the height of 20 is within range
  // and passes unchanged.
  EXPECT_EQ(form->Memos[0].geometry(), QRect(-(1 << 24), 0, 16384, 20));
}

TEST_F(SkinLoaderTest, BrokenSkinsReportFileLineAndReason) {
  struct Case {
    const char* name;
    std::string xml;
    int line;
    // Only a part of the message, since the loader or the XML parser may put more text around it.
    const char* reason;
  };
  const Case cases[] = {
      {"bad integer", "<skin>\n<window top=\"1x\"/>\n</skin>", 2, "'1x' is not a valid integer value"},
      {"empty integer", "<skin>\n\n<text><left></left></text></skin>", 3, "'' is not a valid integer value"},
      {"bad colour", "<skin><text fontcolor=\"#1234zz\"/></skin>", 1, "'1234zz' is not a valid colour"},
      {"bad boolean", "<skin><window layermode=\"maybe\"/></skin>", 1, "'maybe' is not a valid boolean value"},
      {"missing picture", "<skin><image src=\"none.png\"/></skin>", 1, "none.png: picture file cannot be read"},
      {"id that is not an identifier", "<skin>\n<text id=\"1; alert(1); x\"/></skin>", 2,
       "<id>: '1; alert(1); x' is not an identifier"},
      {"text not in its declared encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<skin>\n<text value=\"\xFF\xFE\"/></skin>",
       3, "input conversion failed"},
      {"picture that would block", "<skin><image src=\"fifo.png\"/></skin>", 1, "fifo.png: picture is not a regular file"},
      {"malformed XML", "<skin>\n<text id=\"a\">\n</skin>", 3, "Opening and ending tag mismatch"},
      {"reason in the code page", "<skin>\n<テキスト>\n</skin>", 3, "\x83\x65\x83\x4C\x83\x58\x83\x67"},
  };
  // Opening a FIFO for reading normally waits for a writer, so the loader has to refuse it before
  // opening it, or this test would hang.
  ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(Skin(), c.xml);
    // Built outside the try block so that only an error thrown by LoadSkin counts as the expected
    // one.
    TSkinForm form(Skin());
    try {
      form.LoadSkin();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SkinLoadError& error) {
      EXPECT_EQ(error.fileName(), Skin());
      EXPECT_EQ(error.line(), c.line);
      EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
    }
  }
}

// The generated script's name then means the later element: the author hears of it.
TEST_F(SkinLoaderTest, AnIdGivenAgainIsToldWithItsLine) {
  // Entries left by earlier tests in the same process would upset the count below.
  TLogBook::Instance().Clear();
  auto form = Load("<skin><window id=\"w\"/>\n<text id=\"w\"/></skin>");
  const auto& entries = TLogBook::Instance().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].text, Skin() + ":2: id 'w' is given again: the script's w now names the later element");
}

// The bytes are cp932 and not valid UTF-8, and no XML declaration names an encoding, yet the label
// must show the proper characters.
TEST_F(SkinLoaderTest, SkinWithoutDeclarationInCodePageBytes) {
  auto form = Load("<skin><text id=\"t\" value=\"\x83\x65\x83\x58\x83\x67\"/></skin>");
  ASSERT_EQ(form->Labels.size(), 1u);
  EXPECT_EQ(form->Labels[0].text(), QString::fromUtf8("テスト"));
}

}  // namespace
}  // namespace tavolin

namespace tavolin {
namespace {

TEST(SkinLoadErrorText, ShownAsUtf8WhateverItsSource) {
  // SkinLoadError carries its file name in code page bytes while XmlParseError carries UTF-8, and
  // both must come out as UTF-8 in the form "file:line: reason". A hex escape in C++ takes in
  // every hex digit that follows, so the dot after \x65 is what ends it.
  EXPECT_EQ(ErrorTextUtf8(SkinLoadError("/s/\x83\x65.xml", 2, "bad")), "/s/テ.xml:2: bad");
  EXPECT_EQ(ErrorTextUtf8(XmlParseError("/s/テ.config", 3, "bad")), "/s/テ.config:3: bad");
}

}  // namespace
}  // namespace tavolin
