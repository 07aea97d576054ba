/*
 * Exercises the global script functions and the check list box by name, as a script would, and
 * checks both returned values and side effects. The fixture plugs in a host whose dialogs record
 * each request and answer from preset queues, and a sink that collects printed text. A dialog test
 * fills the queues, makes the calls in the same order and then compares the records; an exhausted
 * queue acts as a cancelled or default reply.
 */
#include "script/stdlib/check_list_box.h"
#include "script/stdlib/global_object.h"
#include "script/stdlib/native_call.h"
#include "script/stdlib/recording_dialogs.h"

#include "script/core/host_services.h"
#include "script/ext/strings_object.h"

namespace scrivel {
namespace {

using namespace scrivel::testing;

class RecordingHost : public TPlainHostServices {
 public:
  TDialogServices& Dialogs() override { return dialogs; }
  TRecordingDialogs dialogs;
};

class GlobalFunctions : public ::testing::Test {
 protected:
  GlobalFunctions() {
    engine.SetHost(&host);
    global = make<TJGlobalObject>(engine);
    // The text is copied into written, because a string_view does not own its characters.
    global->SetOutputSink([this](std::string_view text) { written.emplace_back(text); });
  }
  TJValue run(std::string_view name, std::initializer_list<TJValue> args = {}) { return call(global, name, args); }

  TJBaseEngine engine;
  RecordingHost host;
  TJGlobalObject* global;
  std::vector<std::string> written;
};

TEST_F(GlobalFunctions, ConvertAndEncode) {
  // The type is checked beside the text because the text alone is ambiguous: 12 could be an
  // integer or a double.
  struct Case { const char* name; std::initializer_list<TJValue> args; const char* text; TJValueType type; };
  // A missing argument gives undefined for escape and isNaN but false for isNull and isUndefined.
  // parseInt rounds a real number, with ties to even: 3.7 gives 4 and 2.5 gives 2. In unescape a
  // plus becomes a space in a+b%41 but stays in a+b.
  const Case cases[] = {
      {"escape", {S(" ~")}, "+%7E", vtString},          {"escape", {}, "undefined", vtUndefined},
      {"unescape", {S("a+b")}, "a+b", vtString},         {"unescape", {S("a+b%41")}, "a bA", vtString},
      {"decodeURIComponent", {S("a+b%41")}, "a+bA", vtString}, {"encodeURI", {S("a/b c")}, "a/b%20c", vtString},
      {"parseInt", {D(3.7)}, "4", vtInteger},            {"parseInt", {D(2.5)}, "2", vtInteger},
      {"parseInt", {S("3.7")}, "0", vtInteger},          {"parseInt", {S("abc")}, "NaN", vtNaN},
      {"parseFloat", {S("3.5px")}, "NaN", vtNaN},        {"parseFloat", {S("12")}, "12", vtDouble},
      {"isNaN", {S("abc")}, "false", vtBool},            {"isNaN", {}, "undefined", vtUndefined},
      {"isNaN", {TJValue::NaN()}, "true", vtBool},       {"isFinite", {S("12")}, "true", vtBool},
      {"isFinite", {TJValue::Bool(true)}, "true", vtBool}, {"isFinite", {TJValue::Infinity(false)}, "false", vtBool},
      {"isNull", {TJValue::Null()}, "true", vtBool},     {"isNull", {}, "false", vtBool},
      {"isUndefined", {TJValue()}, "true", vtBool},      {"isUndefined", {}, "false", vtBool},
      {"nameOf", {I(5)}, "null", vtNull},                {"scriptEngine", {}, "Quorvex", vtString},
      {"scriptEngineMinorVersion", {}, "3.9", vtDouble}, {"scriptEngineMajorVersion", {}, "0", vtInteger},
      {"scriptEngineBuildVersion", {}, "42", vtInteger}, {"scriptEngineVersion", {}, "0.3.9", vtString},
      {"format", {S("%5.1f|%s|%-4d|"), D(3.14159), TJValue::Bool(true), I(7)}, "  3.1|true|7   |", vtString},
      {"format", {S("%s %s"), TJValue::NaN(), TJValue::Infinity(true)}, "NaN -infinity", vtString},
      {"format", {}, "undefined", vtUndefined},          {"formatFloat", {S("#,##0.0"), I(1234)}, "1,234.0", vtString},
      {"formatFloat", {S("0")}, "undefined", vtUndefined}, {"isConsole", {}, "true", vtBool},
  };
  for (const auto& c : cases) {
    const TJValue r = run(c.name, c.args);
    EXPECT_EQ(r.ToString().Std(), c.text) << c.name;
    EXPECT_EQ(r.Type(), c.type) << c.name;
  }
  EXPECT_EQ(run("nameOf", {TJValue::Object(global)}).ToString(), "Global");
  EXPECT_EQ(get(global, "platform").ToString(), "nt");
  // terminated reads true until eventLoop runs, which clears it; terminate sets it again.
  EXPECT_TRUE(get(global, "terminated").BoolValue());
  run("eventLoop");
  EXPECT_FALSE(get(global, "terminated").BoolValue());
  run("terminate");
  EXPECT_TRUE(get(global, "terminated").BoolValue());
}

TEST_F(GlobalFunctions, FormattingErrorsAndPrintf) {
  // Arguments are not converted to fit: %d refuses a real number and, below, %s refuses an
  // integer.
  EXPECT_EQ(errorOf([&] { run("format", {S("%d"), D(1.5)}); }),
            "EConvertError: Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(errorOf([&] { run("printf", {S("%s"), I(5)}); }),
            "EConvertError: Format '%s' invalid or incompatible with argument");
  EXPECT_EQ(errorOf([&] { run("sprintf", {S("%d %d"), I(1)}); }), "EConvertError: No argument for format '%d %d'");
  // Formatting finishes before output starts, so the failed printf wrote nothing.
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(run("printf", {S("%d-%s"), I(1), S("x")}).ToString(), "1-x");
  // The line break goes only to the sink; the return value is the bare text.
  EXPECT_EQ(run("printfln", {S("%s"), S("y")}).ToString(), "y");
  EXPECT_EQ(written, (std::vector<std::string>{"1-x", "y\r\n"}));
}

TEST_F(GlobalFunctions, InputWithoutASourceIsAnError) {
  EXPECT_EQ(errorOf([&] { run("read"); }), "EFileError: read error: STDIN");
  EXPECT_EQ(errorOf([&] { run("readln"); }), "EFileError: read error: STDIN");
  std::vector<std::pair<bool, int>> requests;
  global->SetInputSource([&](std::string& text, bool line, int count) {
    requests.emplace_back(line, count);
    // The source ignores count and hands over six characters, so the first read below shows that
    // read itself cuts the text to 3.
    text = "abcdef";
    return true;
  });
  EXPECT_EQ(run("read", {I(3)}).ToString(), "abc");
  EXPECT_EQ(run("read").ToString(), "abcdef");
  EXPECT_EQ(run("readln").ToString(), "abcdef");
  // A missing count reaches the source as -1; only readln sets the line flag.
  EXPECT_EQ(requests, (std::vector<std::pair<bool, int>>{{false, 3}, {false, -1}, {true, -1}}));
  try {
    // exit unwinds by throwing, so the failure line after it is reached only if the call returns.
    run("exit", {I(3)});
    ADD_FAILURE() << "exit returned";
  } catch (const EJExit& e) {
    EXPECT_EQ(e.ExitCode(), 3);
  }
}

TEST_F(GlobalFunctions, DialogsGoThroughTheHost) {
  TRecordingDialogs& d = host.dialogs;
  EXPECT_EQ(run("alert", {S("hi")}).ObjectValue(), global);
  // Each box takes the next answer: Cancel and Ok go to the two confirm calls, No to the first
  // msgBox, which returns 7. The last msgBox finds none left and returns 1.
  d.answers = {MessageAnswer::Cancel, MessageAnswer::Ok, MessageAnswer::No};
  EXPECT_FALSE(run("confirm", {S("sure?"), S("")}).BoolValue());
  EXPECT_TRUE(run("confirm", {S("sure?"), S("Ask")}).BoolValue());
  EXPECT_EQ(run("msgBox", {S("m"), I(0x24), S("C")}).IntValue(), 7);
  EXPECT_EQ(run("msgBox", {S("m")}).IntValue(), 1);
  ASSERT_EQ(d.messageBoxes.size(), 5u);
  struct Shown { std::string text, caption; std::int32_t flags; };
  // An empty or missing caption is replaced by TestApp.
  const Shown shown[] = {{"hi", "TestApp", 0x30}, {"sure?", "TestApp", 0x21}, {"sure?", "Ask", 0x21},
                         {"m", "C", 0x24}, {"m", "TestApp", 0}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.messageBoxes[i].text, shown[i].text);
    EXPECT_EQ(d.messageBoxes[i].caption, shown[i].caption);
    EXPECT_EQ(d.messageBoxes[i].flags, shown[i].flags);
  }

  // nullopt stands for a cancelled dialog and makes prompt return null.
  d.texts = {std::string("typed"), std::nullopt, std::string("memo")};
  EXPECT_EQ(run("prompt", {S("?"), S("dflt"), S("*"), S(""), I(100)}).ToString(), "typed");
  EXPECT_EQ(run("prompt", {S("?")}).Type(), vtNull);
  // The requested width of 100 is raised to 200; with no width, or 0 in textArea, 492 is used.
  EXPECT_EQ(d.prompts[0].clientWidth, 200);
  EXPECT_EQ(d.prompts[0].passwordChar, '*');
  EXPECT_EQ(d.prompts[0].caption, "TestApp");
  EXPECT_EQ(d.prompts[0].defaultText, "dflt");
  EXPECT_EQ(d.prompts[1].clientWidth, 492);
  EXPECT_EQ(run("textArea", {S("t"), S("start"), S("Cap"), I(0), I(300)}).ToString(), "memo");
  EXPECT_EQ(d.textAreas[0].initialText, "start\r\n");
  EXPECT_EQ(d.textAreas[0].clientWidth, 492);
  EXPECT_EQ(d.textAreas[0].clientHeight, 300);
  EXPECT_EQ(run("textArea", {S("t")}).Type(), vtNull);
}

TEST_F(GlobalFunctions, CheckListBoxKeepsFlagsAcrossItemChanges) {
  auto* box = make<TJCheckListBox>(engine);
  EXPECT_EQ(box->ClassName(), "CheckListBox");
  EXPECT_EQ(get(box, "index").IntValue(), -1);
  auto* items = static_cast<TJStringsObject*>(get(box, "items").ObjectValue());
  call(items, "add", {S("a"), S("b")});
  EXPECT_EQ(get(box, "count").IntValue(), 2);
  call(box, "setChecked", {I(0), TJValue::Bool(true)});
  call(box, "setChecked", {I(1)});
  // Adding an item must keep the flag of item 0 and start the new one unchecked.
  call(items, "add", {S("c")});
  EXPECT_TRUE(call(box, "getChecked", {I(0)}).BoolValue());
  EXPECT_FALSE(call(box, "getChecked", {I(2)}).BoolValue());
  EXPECT_FALSE(call(box, "getChecked").BoolValue());
  // With three items, index 3 is one past the end; leaving the index out gave false instead of an
  // error.
  EXPECT_EQ(errorOf([&] { call(box, "getChecked", {I(3)}); }), "EIndexError: CheckListBox.getChecked Index Error");
  EXPECT_EQ(errorOf([&] { call(box, "setChecked", {I(-1), I(1)}); }),
            "EIndexError: CheckListBox.setChecked Index Error");

  TRecordingDialogs& d = host.dialogs;
  // The reply holds the accepted state, the new flags and the selected index, which execute copies
  // back into the box.
  d.checkReplies = {CheckListResult{true, {false, true, true}, 2}};
  EXPECT_TRUE(call(box, "execute", {S(""), S("pick"), I(1), I(50), I(500)}).BoolValue());
  ASSERT_EQ(d.checkLists.size(), 1u);
  EXPECT_EQ(d.checkLists[0].caption, "TestApp");
  EXPECT_EQ(d.checkLists[0].items, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(d.checkLists[0].checked, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(d.checkLists[0].index, 1);
  EXPECT_EQ(d.checkLists[0].clientWidth, 200);
  EXPECT_EQ(d.checkLists[0].clientHeight, 500);
  EXPECT_TRUE(call(box, "getChecked", {I(2)}).BoolValue());
  EXPECT_EQ(get(box, "index").IntValue(), 2);
  // Cancelled: the flags stay.
  EXPECT_FALSE(call(box, "execute").BoolValue());
  // Item 1 is still checked from the accepted reply above, as no second reply was queued.
  EXPECT_TRUE(call(box, "getChecked", {I(1)}).BoolValue());
}

}  // namespace
}  // namespace scrivel
