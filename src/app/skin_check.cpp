/*
 * Checks a skin file in passes that add to one list of findings: parse the XML, walk the elements
 * below the root, check the scripts gathered on the way and, if asked, run the real loader and
 * compiler. The order matters, because the walk fills the ids and script bodies that the script
 * pass reads. Property values are held as UTF-8, ids and scripts are converted to the skin's code
 * page, and what is quoted from them in a finding is turned back into UTF-8. The command at the
 * end does this for files and folders and turns errors into its result.
 */
#include "app/skin_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>

#include "app/skin_catalog.h"
#include "app/xml_document.h"
#include "hostobjects/host_classes.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/exceptions.h"
#include "script/core/parser.h"
#include "script/core/scrivel.h"
#include "skin/picture_file.h"
#include "skin/script_names.h"
#include "skin/skin_engine.h"
#include "skin/skin_form.h"
#include "skin/skin_loader.h"
#include "skin/skin_values.h"
#include "skin/skin_vocabulary.h"

namespace tavolin {
namespace {

using scrivel::codepage::fromUtf8;
using scrivel::codepage::toUtf8;

// CheckHandlerName puts "On" before each name and looks for it at the end of a function's name,
// letter case included.
constexpr std::string_view kEvents[] = {"MouseDown", "MouseUp", "MouseEnter", "MouseLeave",
                                        "MouseMove", "KeyDown", "Timer"};

// 0 stands for "no line", as in TCheckFinding, so a null node and libxml2's -1 both end up there.
int lineOf(const xmlNode* node) {
  long line = node ? xmlGetLineNo(node) : 0;
  return line > 0 ? static_cast<int>(line) : 0;
}

// Bytes from 0x80 up count as letters, so ids outside ASCII can pass. A digit may follow but not
// lead: "a1" passes, "1a" does not.
bool isIdentifier(std::string_view text) {
  auto head = [](unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80; };
  if (text.empty() || !head(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(),
                     [&](unsigned char c) { return head(c) || std::isdigit(c); });
}

// A property as the loader reads it: from an attribute or from a child element.
struct Property {
  std::string name;   // lower case
  std::string value;  // UTF-8; for scripts the body
  int line = 0;       // of the value's first line
};

// The value of a property element: its text when one run of text is all it holds; for
// event bodies, otherwise the texts of its children (CDATA) joined.
Property elementProperty(xmlNode* element, bool body) {
  // The element's own line is the starting value; it stays unless a script body is joined from
  // several nodes or CDATA below.
  Property property{LowerAscii(xmlText(element->name)), "", lineOf(element)};
  std::vector<xmlNode*> children;
  for (xmlNode* child = element->children; child; child = child->next) {
    // Blank text around a CDATA section is only indentation. Counting it would put lines in front
    // of the script and shift its error lines.
    if (!(child->type == XML_TEXT_NODE && xmlIsBlankNode(child))) children.push_back(child);
  }
  // Anything but a single text leaves a property that is no event body with an empty value.
  if (children.size() == 1 && children[0]->type == XML_TEXT_NODE) {
    // A text starts right after its element's start tag (libxml2 dates text nodes by
    // where they end).
    property.value = xmlText(children[0]->content);
  } else if (body) {
    for (xmlNode* child : children) {
      if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) continue;
      // The line follows the child for as long as nothing has been gathered, so an empty CDATA
      // section in front does not fix it too early.
      if (property.value.empty()) property.line = lineOf(child);
      property.value += xmlText(child->content);
    }
  }
  return property;
}

// Child elements come first and attributes last. Where both give the same property, the attribute
// is seen later, which decides the id in CheckElement.
std::vector<Property> propertiesOf(xmlNode* element) {
  std::vector<Property> properties;
  for (xmlNode* child = element->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = LowerAscii(xmlText(child->name));
    properties.push_back(elementProperty(child, name.starts_with("on")));
  }
  for (xmlAttr* attr = element->properties; attr; attr = attr->next) {
    // libxml2 hands over a new string, or null for an empty attribute, and it must be released
    // with xmlFree. An attribute has no line of its own, so it gets the element's.
    xmlChar* value = xmlNodeListGetString(element->doc, attr->children, 1);
    properties.push_back({LowerAscii(xmlText(attr->name)), value ? xmlText(value) : "", lineOf(element)});
    xmlFree(value);
  }
  return properties;
}

// One script body and where its first line stands in the skin file.
struct Body {
  std::string kind, property;
  std::string text;  // code page
  int line = 0;
};

// One object checks one file. Findings, ids and bodies are not cleared between runs, so a second
// Run would take the ids of the first for duplicates.
class TSkinChecker {
 public:
  TSkinChecker(std::string file, CheckDepth depth) : file_(std::move(file)), depth_(depth) {}

  std::vector<TCheckFinding> Run() {
    XmlDocPtr doc;
    try {
      // Without a parsed document no later pass has anything to work on, so either failure ends
      // the run with this one finding.
      doc = parseXml(readFileBytes(file_, kMaxXmlFileBytes), file_, DeclaredEncoding::Honour);
    } catch (const XmlParseError& error) {
      Report(error.line(), CheckSeverity::Error, error.reason());
      return findings_;
    } catch (const std::exception&) {
      Report(0, CheckSeverity::Error, "the skin file cannot be read");
      return findings_;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    std::optional<scrivel::CodePage> page = root ? SkinCodePageOf(root) : scrivel::codepage::current();
    // An unknown code page does not stop the run: the checks go on in the current page, so the
    // author sees the other findings too. As an error it does keep the loader from running.
    if (!page) Report(lineOf(root), CheckSeverity::Error, "unknown codepage (cp932 or utf-8)");
    // Script texts are read in the skin's own code page.
    scrivel::codepage::TCodePageScope scope(page.value_or(scrivel::codepage::current()));
    CheckDocument(root);
    CheckScripts();
    if (depth_ == CheckDepth::WithLoader) CheckWithLoader();
    // Findings on the same line stay in the order they were made. Those without a line have 0 and
    // come first.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const TCheckFinding& a, const TCheckFinding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  void Report(int line, CheckSeverity severity, std::string text) {
    // The same text on the same line is kept once: a script that reads an unknown name twice in
    // one line gives one warning.
    for (const TCheckFinding& f : findings_) {
      if (f.line == line && f.text == text) return;
    }
    findings_.push_back({line, severity, std::move(text)});
  }
  bool HasErrorAt(int line) const {
    return std::any_of(findings_.begin(), findings_.end(),
                       [&](const TCheckFinding& f) { return f.severity == CheckSeverity::Error && f.line == line; });
  }

  void CheckDocument(xmlNode* root) {
    if (!root) return;
    const std::string rootName = xmlText(root->name);
    // The walk stops here, so no ids and no scripts are gathered and the script pass has nothing
    // to do.
    if (LowerAscii(rootName) != "skin") {
      Report(lineOf(root), CheckSeverity::Warning, "the root element is <" + rootName + ">, not <skin>: the skin is empty");
      return;
    }
    for (xmlNode* child = root->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) CheckElement(child);
    }
  }

  void CheckElement(xmlNode* element) {
    const std::string kind = LowerAscii(xmlText(element->name));
    const int line = lineOf(element);
    if (!IsSkinElementKind(kind)) {
      Report(line, CheckSeverity::Warning, "unknown element <" + xmlText(element->name) + "> is ignored");
      return;
    }
    std::vector<Property> properties = propertiesOf(element);
    // An element without properties creates nothing, so it is not asked for an id either.
    if (properties.empty()) return;  // creates nothing
    std::string id;
    for (const Property& p : properties) {
      CheckProperty(kind, p);
      // The last id wins, which is the attribute when a child element gives one as well.
      if (p.name == "id") id = fromUtf8(p.value);
    }
    // An event element needs no id. Its scripts have already been gathered by the loop above.
    if (kind == "event") return;
    if (id.empty()) {
      Report(line, CheckSeverity::Error, "<" + kind + "> has no id: the generated script cannot compile");
    } else if (!isIdentifier(id)) {
      Report(line, CheckSeverity::Error, "the id \"" + toUtf8(id) + "\" is not a script name (letters, digits, _ and $)");
    } else if (auto seen = ids_.find(id); seen != ids_.end()) {
      Report(line, CheckSeverity::Error,
             "the id \"" + toUtf8(id) + "\" is already used on line " + std::to_string(seen->second));
    } else {
      ids_.emplace(id, line);
    }
  }

  void CheckProperty(const std::string& kind, const Property& p) {
    std::optional<SkinValueKind> valueKind = SkinPropertyKind(kind, p.name);
    if (!valueKind) {
      Report(p.line, CheckSeverity::Warning, "<" + kind + "> ignores the property \"" + p.name + "\"");
      return;
    }
    // Parsers report a bad value by throwing. Their results are dropped here, since only the
    // refusal matters.
    const std::string value = fromUtf8(p.value);
    try {
      switch (*valueKind) {
        case SkinValueKind::Integer: ParseSkinInteger(value); break;
        case SkinValueKind::Colour: WebColorToColor(value); break;
        case SkinValueKind::Boolean: ParseSkinBoolean(value); break;
        case SkinValueKind::Picture: CheckPicture(p, value); break;
        case SkinValueKind::Script:
          // Scripts are only put aside here. They can be judged once the ids of the whole file are
          // known, because a handler may name an element further down.
          if (!value.empty()) bodies_.push_back({kind, p.name, value, p.line});
          break;
        case SkinValueKind::Text:
          // The value is pasted between single quotes into the generated script.
          if (kind == "textarea" && p.name == "value" && value.find('\'') != std::string::npos) {
            Report(p.line, CheckSeverity::Error, "a single quote in a textarea's value breaks the generated script");
          }
          break;
      }
    } catch (const std::exception& error) {
      Report(p.line, CheckSeverity::Error, "\"" + p.name + "\": " + toUtf8(error.what()));
    }
  }

  // Named as the author wrote it, not as the loader resolved it.
  void CheckPicture(const Property& p, const std::string& value) {
    const std::string path = ResolvePicturePath(fromUtf8(file_), value);
    try {
      // The picture is really loaded, so a file that exists but does not decode is reported as
      // well.
      LoadPictureFile(path);
    } catch (const std::exception& error) {
      std::string reason = error.what();
      // Swaps the resolved path for the written one: with the value "bg.png", a reason that starts
      // "/skins/a/bg.png: " then starts "bg.png: ".
      if (reason.starts_with(path + ": ")) reason = value + reason.substr(path.size());
      Report(p.line, CheckSeverity::Error, "\"" + p.name + "\": " + toUtf8(reason));
    }
  }

  // Syntax first, body by body, so that each error names its own line; then the names.
  void CheckScripts() {
    std::vector<std::pair<TScriptNames, int>> used;
    TScriptNames all;
    for (const Body& body : bodies_) {
      // Handlers are function bodies; creation code runs at the top level.
      const bool inFunction = body.property != "oncreate";
      scrivel::TJParser parser;
      parser.SetSource(inFunction ? "function f(){\r\n" + body.text + "\r\n}" : body.text);
      const int offset = body.line - (inFunction ? 2 : 1);
      try {
        // A body for which Parse returns false adds neither names nor a finding.
        if (!parser.Parse()) continue;
      } catch (const scrivel::EJSyntaxError& error) {
        Report(error.Line() + offset, CheckSeverity::Error, "syntax error: " + toUtf8(error.Message()));
        continue;
      } catch (const scrivel::EJRuntimeError& error) {
        Report(body.line, CheckSeverity::Error, error.ErrorName() + ": " + toUtf8(error.Message()));
        continue;
      }
      TScriptNames names;
      names.Collect(parser.Root());
      // Definitions of all bodies are merged before any name is checked, so a handler may use a
      // function that another body defines.
      all.defined.insert(names.defined.begin(), names.defined.end());
      for (const auto& [name, line] : names.functions) CheckHandlerName(name, line + offset);
      // This moves the names away, so it has to come after the last use of them in the loop. The
      // offset goes along because lines are still the parser's.
      used.emplace_back(std::move(names), offset);
    }
    CheckNames(used, all.defined);
  }

  // A function named like a handler whose element does not exist never runs.
  void CheckHandlerName(const std::string& name, int line) {
    for (std::string_view event : kEvents) {
      const std::string suffix = "On" + std::string(event);
      // "okOnMouseUp" ends in "OnMouseUp" and leaves the id "ok". A function called just
      // "OnMouseUp" leaves no id and is passed over.
      if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
      const std::string id = name.substr(0, name.size() - suffix.size());
      if (!ids_.contains(id)) {
        Report(line, CheckSeverity::Warning, "\"" + toUtf8(name) + "\" handles an event of \"" + toUtf8(id) + "\", which is no element");
      }
    }
  }

  // Works in two rounds: names that neither a script nor an element defines are gathered into one
  // set, so that a single engine answers for all bodies; then the uses are walked again to give
  // each unknown name its lines.
  void CheckNames(const std::vector<std::pair<TScriptNames, int>>& used, const std::set<std::string>& defined) {
    std::set<std::string> candidates;
    for (const auto& [names, offset] : used) {
      for (const auto& [name, line] : names.used) {
        if (!defined.contains(name) && !ids_.contains(name) && name != "arguments") candidates.insert(name);
      }
    }
    std::set<std::string> unknown = UndefinedInEngine(candidates);
    for (const auto& [names, offset] : used) {
      for (const auto& [name, line] : names.used) {
        if (unknown.contains(name)) {
          Report(line + offset, CheckSeverity::Warning,
                 "\"" + toUtf8(name) + "\" is defined by no element, host object, standard object or script");
        }
      }
    }
  }

  // Asks an engine with the skin's classes which of the names it does not know.
  static std::set<std::string> UndefinedInEngine(const std::set<std::string>& names) {
    // Host classes are registered in the probe so that their names count as known. An empty set of
    // names returns before an engine is built.
    std::set<std::string> unknown;
    if (names.empty()) return unknown;
    scrivel::TScrivel probe;
    RegisterHostClasses(probe.Engine());
    std::string script;
    for (const std::string& name : names) {
      // For the name foo this writes: if ((typeof foo) == "undefined") println("foo"); so the
      // output lists just the unknown names. Using typeof asks about a name without reading its
      // value, which would be an error for an unknown one.
      script += "if ((typeof " + name + ") == \"undefined\") println(\"" + name + "\");\r\n";
    }
    std::string printed;
    probe.OnStdout = [&](scrivel::TJBaseScrivel&, const std::string& text) { printed += text; };
    // If the probe itself does not compile, nothing is called unknown: no warning is better than a
    // wrong one.
    if (!probe.Compile(script)) return unknown;
    probe.Run();
    std::size_t start = 0;
    // Cuts the output at line ends and drops a carriage return before them: "a\r\nb\r\n" gives a
    // and b.
    for (std::size_t end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string name = printed.substr(start, end - start);
      if (!name.empty() && name.back() == '\r') name.pop_back();
      unknown.insert(name);
    }
    return unknown;
  }

  // The loader and the compiler have the last word: whatever they refuse that the checks
  // above did not name is reported too.
  void CheckWithLoader() {
    // One error from the earlier passes is enough to skip this one; warnings do not stop it.
    if (std::any_of(findings_.begin(), findings_.end(),
                    [](const TCheckFinding& f) { return f.severity == CheckSeverity::Error; })) {
      return;
    }
    // Only the generated text is wanted: no script runs, and the program's engines stay.
    struct NoScripts {
      // The factory is shared by the whole program. It is saved before the constructor clears it,
      // and the destructor puts it back on every way out of this method, exceptions included.
      TSkinEngineFactory kept = SkinEngineFactory();
      NoScripts() { SetSkinEngineFactory({}); }
      ~NoScripts() { SetSkinEngineFactory(kept); }
    } noScripts;
    try {
      TSkinForm form(fromUtf8(std::filesystem::absolute(file_).string()));
      // Has to be set before the skin loads, so that a check leaves the user's stored settings as
      // they are.
      form.SetStoreWriting(TStoreWriting::Never);
      form.LoadSkin();
      scrivel::TScrivel compiler;
      RegisterHostClasses(compiler.Engine());
      // The script is compiled but not run. The host classes are registered first, as for the
      // probe above.
      if (!compiler.Compile(form.Script.Script())) {
        std::string report = toUtf8(compiler.LastError());
        while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
        Report(0, CheckSeverity::Error, "the generated script does not compile: " + report);
      }
    } catch (const SkinLoadError& error) {
      if (!HasErrorAt(error.line())) Report(error.line(), CheckSeverity::Error, toUtf8(error.reason()));
    } catch (const std::exception& error) {
      Report(0, CheckSeverity::Error, ErrorTextUtf8(error));
    }
  }

  std::string file_;  // UTF-8
  CheckDepth depth_;
  std::vector<TCheckFinding> findings_;
  // Filled by the element walk and read by the script pass; the line is that of the id's first
  // use.
  std::map<std::string, int> ids_;  // code page id -> line
  std::vector<Body> bodies_;
};

// A path that is no folder is passed on untouched, so a file that cannot be read becomes a finding
// of its own check. FindSkinFiles works in the code page, hence the conversion both ways.
std::vector<std::string> skinFilesOf(const std::string& path) {
  if (!std::filesystem::is_directory(path)) return {path};
  std::vector<std::string> files;
  for (const TSkinFileEntry& entry : FindSkinFiles(fromUtf8(path))) files.push_back(toUtf8(entry.path));
  return files;
}

}  // namespace

std::vector<TCheckFinding> CheckSkin(const std::string& skinFile, CheckDepth depth) {
  return TSkinChecker(skinFile, depth).Run();
}

std::string FormatFinding(const std::string& file, const TCheckFinding& finding) {
  std::string text = file + ":";
  if (finding.line > 0) text += std::to_string(finding.line) + ":";
  return text + (finding.severity == CheckSeverity::Error ? " error: " : " warning: ") + finding.text;
}

int CheckSkinsCommand(const std::vector<std::string>& paths, std::ostream& out) {
  bool errors = false;
  for (const std::string& path : paths) {
    for (const std::string& file : skinFilesOf(path)) {
      for (const TCheckFinding& finding : CheckSkin(file)) {
        // Warnings are printed but leave the result at 0. An error does not end the loop, so the
        // remaining files are still checked.
        errors = errors || finding.severity == CheckSeverity::Error;
        out << FormatFinding(file, finding) << "\n";
      }
    }
  }
  return errors ? 1 : 0;
}

}  // namespace tavolin
