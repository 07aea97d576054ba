// The script GUI classes seen from scripts: the bridge of declared properties, events
// raised by real input, free notification, modal loops and form files.
#include "script/gui/vcl/vcl_library.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_class_names.h"

namespace scrivel::gui {
namespace {

// One engine with the GUI classes; what the script prints and the errors it reports.
class VclScript {
 public:
  // The classes are registered before a script is compiled, so their names are known to it. Both
  // callbacks keep `this`, so the object has to stay where it was made.
  VclScript() : host_("test", Console::Yes), scrivel_(&host_) {
    RegisterVclClasses(scrivel_);
    scrivel_.OnStdout = [this](TJBaseScrivel&, const std::string& text) { out += text; };
    scrivel_.OnError = [this](TJBaseScrivel&, int, const std::string& text) { errors += text + "\n"; };
  }
  // Runs `source`; `during` runs once Qt's loop is running (in a modal loop or the
  // event loop after the script).
  std::string Run(const std::string& source, std::function<void()> during = {}) {
    // The timer is set before the script starts, because a script that enters a modal loop does
    // not return until something closes it. A zero timer can only fire once a loop is running.
    if (during) QTimer::singleShot(0, during);
    EXPECT_TRUE(scrivel_.Compile(source)) << errors;
    scrivel_.Run();
    // The output is never cleared, so a second Run or Call on the same object returns the earlier
    // text as well.
    return out;
  }
  std::string Call(const std::string& function) {
    TJValue result;
    // The function is called without arguments and its result is dropped; tests look at what it
    // printed.
    scrivel_.CallFunction(function, std::vector<THostValue>{}, result);
    return out;
  }
  std::string out, errors;

 private:
  // The host is declared before the interpreter, which gets a pointer to it. Members are destroyed
  // in reverse order, so the host outlives its user.
  TQtHostServices host_;
  TScrivel scrivel_;
};

// The top-level window whose title is `caption`.
QWidget* window(const char* caption) {
  // The first match wins, so a caption has to be unique among the windows that exist at that
  // moment.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowTitle() == QLatin1String(caption)) return w;
  }
  return nullptr;
}

template <class T>
T* find(const char* caption) {
  // Null means either that no window has the caption or that it contains no such widget. With
  // several widgets of the type, findChild picks one, so the tests keep to a single one per form.
  QWidget* w = window(caption);
  return w ? w->findChild<T*>() : nullptr;
}

std::string fixture(const char* name) {
  // Binary mode keeps the line ends exactly as stored, which the comparison with saved form text
  // depends on.
  std::ifstream in(std::string(TEST_DATA_DIR) + "/script/gui/vcl_fixtures/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The name becomes part of the test's name, where only letters and digits are sure to be accepted.
// The script has to print its findings, because the output is what gets compared.
struct BridgeCase {
  const char* name;
  const char* script;
  const char* expected;
};

class VclBridgeTest : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(VclBridgeTest, ScriptSees) {
  // A new interpreter per case keeps variables and output of one case out of the next. Errors the
  // script did not catch are shown with a failure.
  VclScript s;
  EXPECT_EQ(s.Run(GetParam().script), GetParam().expected) << s.errors;
}

// Some results need working out. ProgressSteps: 30 + 30 - 10 = 50, and 500 is cut to the maximum
// of 100. MethodsReturnTheWrapper: 1 + 2 + 30 + 40 = 73. AlignFillsTheClient: the panel takes 20
// of the form's 100 at the top, so the memo starts at 20 and is 80 high. In SetsInEveryForm,
// brackets and letter case are optional when writing, but reading gives the declared spelling
// without brackets. In MenusAndActions, the action's caption replaces the item's own.
const BridgeCase kBridgeCases[] = {
    {"ClassNames", "var f = new VCLForm(); var b = new VCLButton(f); var l = new VCLLabel(f);"
                   "print(f, ' ', b.VCLclassName, ' ', l.VCLclassName, ' ', b.parent == f);",
     "[object VCLForm] TButton TLabel true"},
    {"IntegersAndTexts", "var e = new VCLEdit(); e.Left = 12; e.Width = 80; e.Text = 'abc';"
                         "print(e.Left, ',', e.Width, ',', e.Text, ',', e.MaxLength);",
     "12,80,abc,0"},
    {"EnumerationsByNameAndNumber", "var p = new VCLPanel(); p.Align = 'alClient'; var a = p.Align;"
                                    "p.Align = 3; print(a, ' ', p.Align);",
     "alClient alLeft"},
    {"SetsInEveryForm", "var b = new VCLButton(); b.Anchors = '[akRight, akBottom]'; var x = b.Anchors;"
                        "b.Anchors = 'akLeft,aktop'; print(x, ' ', b.Anchors);",
     "akRight,akBottom akLeft,akTop"},
    {"PropertyNamesIgnoreCase", "var c = new VCLCheckBox(); c.checked = true; print(c.Checked);", "true"},
    {"FontIsAPart", "var l = new VCLLabel(); l.Font.Style = 'fsBold'; l.Font.Size = 20;"
                    "print(l.Font.VCLclassName, ' ', l.Font.Style, ' ', l.Font.Size);",
     "TFont fsBold 20"},
    {"LinesOfAList", "var b = new VCLListBox(); b.Items.add('x'); b.Items.add('y'); b.Items.insert(0, 'w');"
                     "b.ItemIndex = 1; print(b.Items.Count, ' ', b.Items.strings(0), ' ', b.ItemIndex, ' ',"
                     "b.Items.indexOf('y'), ' ', b.Items.CommaText);",
     "3 w 1 2 w,x,y"},
    {"TextAssignedToLines", "var m = new VCLMemo(); m.Lines = \"a\\nb\"; print(m.Lines.Count, ' ', m.Lines.strings(1));",
     "2 b"},
    {"SubComponentsByName", "var f = new VCLForm(); var b = new VCLButton(f); b.Name = 'Ok1';"
                            "print(f.Ok1 == b, ' ', f.ok1 == f.Ok1, ' ', f.ComponentCount, ' ', b.Owner == f,"
                            "' ', f.components(0) == b, ' ', f.hasKey('Ok1'));",
     "true true 1 true true true"},
    {"PartsOfControlsHaveTheirClass", "var v = new VCLListView(); v.ViewStyle = 'vsReport'; var c = v.Columns.add();"
                                      "c.Caption = 'Name'; var i = v.Items.add(); i.Caption = 'row';"
                                      "i.SubItems.add('sub'); print(v.Columns.Count, ' ', v.Items.Count, ' ',"
                                      "i, ' ', v.Items.item(0).Caption, ' ', i.SubItems.strings(0));",
     "1 1 [object VCLListItem] row sub"},
    {"TreeNodes", "var t = new VCLTreeView(); var r = t.Items.add(null, 'root'); var c = t.Items.addChild(r, 'kid');"
                  "print(t.Items.Count, ' ', c.Level, ' ', c.Parent == r, ' ', r.item(0).Text);",
     "2 1 true kid"},
    {"MenusAndActions", "var f = new VCLForm(); var m = new VCLMainMenu(f); var i = new VCLMenuItem(); i.Caption = '&Go';"
                        "m.Items.add(i); var a = new VCLAction(f); a.Caption = 'Run'; a.onExecute = function(s){ print('run ', s == a); };"
                        "i.Action = a; print(i.Caption, ' ', m.findItem('run') == i, ' ', f.Menu == m, ' '); i.click();",
     "Run true true run true"},
    {"ProgressSteps", "var p = new VCLProgressBar(); p.Step = 30; p.stepIt(); p.stepIt(); p.stepBy(-10);"
                      "print(p.Position); p.Position = 500; print(' ', p.Position);",
     "50 100"},
    {"MethodsReturnTheWrapper", "var f = new VCLForm(); var b = new VCLImage(f); var same = b.setBounds(1, 2, 30, 40) == b;"
                                "print(same, ' ', b.Left + b.Top + b.Width + b.Height);",
     "true 73"},
    {"AlignFillsTheClient", "var f = new VCLForm(); f.Width = 200; f.Height = 100; var t = new VCLPanel(f);"
                            "t.Height = 20; t.Align = 'alTop'; var c = new VCLMemo(f); c.Align = 'alClient';"
                            "print(t.Width, ' ', c.Top, ' ', c.Height);",
     "200 20 80"},
    {"BadValuesAreVclErrors", "var b = new VCLButton(); var r = [];"
                              "try { b.Align = 'alNowhere'; } catch (e) { r.push(e); }"
                              "try { b.setBounds(1); } catch (e) { r.push(e); }"
                              "try { b.Font = 3; } catch (e) { r.push(e); }"
                              "print(r.join(' '));",
     "EVCLError EVCLError EVCLError"},
};

INSTANTIATE_TEST_SUITE_P(Vcl, VclBridgeTest, ::testing::ValuesIn(kBridgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The classes are registered by their names, which the runner knows before it loads them.
TEST(VclLibrary, EveryNameHasItsClass) {
  // A name listed without a class behind it would be offered to scripts and then fail when used,
  // so the whole list is walked.
  for (std::string_view name : kVclClassNames) EXPECT_NE(FindVclClass(name), nullptr) << name;
  EXPECT_EQ(FindVclClass("VCLNoSuchClass"), nullptr);
}

TEST(VclErrors, MessagesNameTheWrapperClass) {
  VclScript s;
  // setBounds takes four numbers. The error is not caught in the script, so it reaches the error
  // callback with its class, code and the wrapper's name.
  s.Run("var b = new VCLButton(); b.setBounds(1);");
  EXPECT_NE(s.errors.find("EVCLError(1) => VCLButton - arguments error"), std::string::npos) << s.errors;
  VclScript t;
  t.Run("var f = new VCLForm(); f.loadFromFile('no-such.form');");
  EXPECT_NE(t.errors.find("VCLForm - read component error: no-such.form"), std::string::npos) << t.errors;
  // A fresh interpreter for each fault keeps `errors` free of the messages from the one before.
  // For the binary file only the start of the message is fixed, not the reason that follows it.
  VclScript u;  // a binary form file
  u.Run("var f = new VCLForm(); f.loadFromFile('" + std::string(TEST_DATA_DIR) + "/script/gui/vcl_fixtures/binary.form');");
  EXPECT_NE(u.errors.find("VCLForm - read component error: "), std::string::npos) << u.errors;
}

TEST(VclErrors, ControlFreedByItsOwnerIsNull) {
  VclScript s;
  // Releasing the form also destroys the button it owns, while the script variable b lives on.
  // Reading it afterwards must raise an error and not touch the destroyed control.
  s.Run("var f = new VCLForm(); var b = new VCLButton(f); b.Caption = 'x'; f.release();"
        "function later() { try { b.Caption; print('read'); } catch (e) { print(e); } }");
  // Qt holds deferred deletions back until a suitable event loop runs. Sending them here makes
  // sure the controls are gone before later() is called.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(s.Call("later"), "EVCLError");
  // The second call shows that the wrapper stays unusable and fails the same way again. The output
  // has grown by then, hence the doubled name.
  s.Call("later");
  EXPECT_EQ(s.out, "EVCLErrorEVCLError");
}

TEST(VclEvents, ClickOnTheMainFormsButtonEndsTheLoop) {
  VclScript s;
  // The form made with `true` is the main form: Run stays in the event loop after the script until
  // this form closes. The queued click triggers the handler, which closes the form; without that
  // the test would not end.
  std::string out = s.Run(
      "var f = new VCLForm(true); f.Caption = 'main'; var b = new VCLButton(f); b.Caption = 'OK';"
      "b.onClick = function(s){ print('clicked ', s.Caption); f.close(); }; f.show();",
      [] { QTest::mouseClick(find<QPushButton>("main"), Qt::LeftButton); });
  EXPECT_EQ(out, "clicked OK") << s.errors;
}

TEST(VclEvents, KeyPressWritesBack) {
  VclScript s;
  // The handlers change the key through its argument: 0 swallows it and another code replaces it.
  // With KeyPreview the form sees a key before the edit does. The typed "xaqxc" therefore loses q
  // (113) in the form and both x (120) in the edit, a (97) becomes B (66), and c passes unchanged,
  // which leaves "Bc".
  s.Run("var f = new VCLForm(); f.Caption = 'keys'; var e = new VCLEdit(f); f.show();"
        "e.onKeyPress = function(s, key){ if (key == 120) key.int = 0; if (key == 97) key.int = 66; };"
        "e.onKeyDown = function(s, key, shift){ if (key == 13) print('enter[', shift, ']'); };"
        "f.KeyPreview = true; f.onKeyPress = function(s, key){ if (key == 113) key.int = 0; };");
  // This form is not the main form, so Run has already returned and the form is still open for the
  // input below.
  QLineEdit* edit = find<QLineEdit>("keys");
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "xaqxc");
  // Return arrives as key 13, and the held modifier is passed as a set that prints as ssShift.
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(edit->text(), QLatin1String("Bc"));
  EXPECT_EQ(s.out, "enter[ssShift]") << s.errors;
}

TEST(VclEvents, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  VclScript s;
  // The edit leaves Return and Escape to the form, which clicks the Default and the Cancel button.
  // The memo needs Return for its own line break, so the third key must not click OK again.
  s.Run("var f = new VCLForm(); f.Caption = 'dialog keys'; var e = new VCLEdit(f); var m = new VCLMemo(f);"
        "var ok = new VCLButton(f); ok.Default = true; ok.onClick = function(){ println('ok'); };"
        "var no = new VCLButton(f); no.Cancel = true; no.onClick = function(){ println('cancel'); }; f.show();");
  QWidget* form = window("dialog keys");
  ASSERT_NE(form, nullptr);
  QTest::keyClick(form->findChild<QLineEdit*>(), Qt::Key_Return);
  // The focus is on the edit and not on a button, so the cancel click can only come from the
  // form's key handling.
  QTest::keyClick(form->findChild<QLineEdit*>(), Qt::Key_Escape);
  QTest::keyClick(form->findChild<QPlainTextEdit*>(), Qt::Key_Return);  // a new line in the memo
  EXPECT_EQ(s.out, "ok\r\ncancel\r\n") << s.errors;
  EXPECT_EQ(form->findChild<QPlainTextEdit*>()->toPlainText(), QLatin1String("\n"));
}

TEST(VclEvents, CloseQueryAndCloseActionKeepTheForm) {
  VclScript s;
  // The first close is refused by the query, so onClose is not even asked. The second passes the
  // query, but the handler changes the proposed caHide to caNone and the form stays visible. The
  // third leaves caHide in place and the form hides. The text in `said` records this order, with
  // the visibility after each close.
  s.Run("var f = new VCLForm(); f.Caption = 'closing'; f.show(); var allow = false; var action = 'caNone';"
        "var said = '';"
        "f.onCloseQuery = function(s, may){ may.bool = allow; said += 'query '; };"
        "f.onClose = function(s, a){ said += a + ' '; a.str = action; };"
        "f.close(); said += f.Visible + ' '; allow = true; f.close(); said += f.Visible + ' ';"
        "action = 'caHide'; f.close(); said += f.Visible; print(said);");
  EXPECT_EQ(s.out, "query true query caHide true query caHide false") << s.errors;
}

TEST(VclEvents, ShowModalAnswersTheButtonsModalResult) {
  VclScript s;
  // The button has no click handler. Its ModalResult of 6 alone ends the loop, becomes the answer
  // of showModal and leaves the form hidden.
  std::string out = s.Run(
      "var f = new VCLForm(); f.Caption = 'modal'; var b = new VCLButton(f); b.ModalResult = 6;"
      "print(f.showModal(), ' ', f.Visible);",
      [] { QTest::mouseClick(find<QPushButton>("modal"), Qt::LeftButton); });
  EXPECT_EQ(out, "6 false") << s.errors;
}

TEST(VclEvents, ErrorInAHandlerComesBackFromTheModalLoop) {
  VclScript s;
  // The handler closes the form first, so the loop can end, and then calls an undefined function.
  // The error arises inside a call made by Qt; it has to be kept until the loop is left and raised
  // again from showModal, where the script's catch is waiting.
  s.Run("var f = new VCLForm(); f.Caption = 'failing'; var b = new VCLButton(f);"
        "b.onClick = function(){ f.close(); nosuchfunction(); };"
        "try { f.showModal(); } catch (e) { print('caught ', e); }",
        [] { QTest::mouseClick(find<QPushButton>("failing"), Qt::LeftButton); });
  EXPECT_EQ(s.out, "caught ENameError") << s.errors;
}

TEST(VclEvents, DroppedFilesAndText) {
  VclScript s;
  // Dropping is off until acceptDrop is set. Files arrive as a list with a count and indexes, text
  // as a plain string, through two different events.
  s.Run("var f = new VCLForm(); f.Caption = 'drops'; var l = new VCLListBox(f); l.acceptDrop = true; f.show();"
        "l.onDragDropFiles = function(s, x, y, files){ print(files.Count + ':' + files[0] + ':' + files[1] + ' '); };"
        "l.onDragDropText = function(s, x, y, text){ print(text); };");
  QListWidget* list = find<QListWidget>("drops");
  ASSERT_NE(list, nullptr);
  // A drop counts only after an enter event, so both are sent in that order. They go to the
  // viewport because that is the widget inside a list that receives drops.
  auto drop = [list](QMimeData* data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
  };
  // The events only point to this data and do not own it, so both objects live until the end of
  // the test.
  QMimeData files, text;
  // The space in the second name checks that the script gets a local path and not an encoded URL.
  files.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b c.txt")});
  text.setText("dropped words");
  drop(&files);
  drop(&text);
  EXPECT_EQ(s.out, "2:/tmp/a.txt:/tmp/b c.txt dropped words") << s.errors;
}

// For scripts that open the file themselves; fixture() gives the contents instead.
std::string fixturePath(const char* name) { return std::string(TEST_DATA_DIR) + "/script/gui/vcl_fixtures/" + name; }

TEST(VclFormFile, EveryClassRoundTripsExactly) {
  VclScript s;
  // The same file is both the input and the expected output, so it has to be written exactly as
  // saveToText writes it, including order, indentation and line ends. A property that is lost,
  // added or formatted differently shows up as a difference.
  s.Run("var f = new VCLForm(); f.loadFromFile('" + fixturePath("every_class.form") + "'); print(f.saveToText());");
  EXPECT_EQ(s.out, fixture("every_class.form")) << s.errors;
}

TEST(VclFormFile, ReadFormHasItsComponentsAsMembers) {
  VclScript s;
  // After loading, components are reachable by name as members of the form. The comparisons of
  // Menu and PageControl check that references between components lead to the same objects a
  // script gets by name. The count of 39 belongs to this fixture and changes when a component is
  // added to it.
  s.Run("var f = new VCLForm(); f.loadFromFile('" + fixturePath("every_class.form") + "');"
        "print(f.Edit1.Text == \"it's here\\ttab\", '|', f.Open1.ShortCut, '|', f.RadioGroup1.ItemIndex, '|',"
        "f.Menu == f.MainMenu1, '|', f.TabSheet1.PageControl == f.PageControl1, '|', f.Memo1.Lines.Count, '|',"
        "f.ComponentCount);");
  EXPECT_EQ(s.out, "true|Ctrl+O|1|true|true|2|39") << s.errors;
}

TEST(VclFormFile, FaultsNameTheLine) {
  VclScript s;
  // The doubled backslashes leave the line breaks to the script, so the form text has three lines.
  // Caption expects a text and gets a number on the second, which is the line the message has to
  // name.
  s.Run("var f = new VCLForm(); f.loadFromText(\"object F: TForm\\n  Caption = 3\\nend\");");
  EXPECT_NE(s.errors.find("VCLForm - form text line 2: invalid value for Caption"), std::string::npos) << s.errors;
  VclScript t;
  // A class name that is not known stops the reading with an error that names it, instead of
  // skipping the component.
  t.Run("var f = new VCLForm(); f.loadFromText(\"object F: TForm\\n object B: TNothing\\n end\\nend\");");
  EXPECT_NE(t.errors.find("unknown class TNothing"), std::string::npos) << t.errors;
}

}  // namespace
}  // namespace scrivel::gui
