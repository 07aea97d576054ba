/*
 * Reads introspection XML in one pass over its tokens and flattens it into a list of members.
 * `depth` counts the open elements, `interface` names the one being read, and `current` is the
 * member that takes the next arguments. Malformed XML ends the loop early, and the members read so
 * far are returned.
 */
#include "script/dbus/dbus_introspection.h"

#include <QXmlStreamReader>

namespace scrivel::dbus {

std::vector<TDBusMember> ParseIntrospection(const QString& xml) {
  std::vector<TDBusMember> out;
  QXmlStreamReader reader(xml);
  QString interface;
  int depth = 0, interfaceDepth = -1;
  TDBusMember* current = nullptr;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) {
      // Tested before `depth` drops, since it still counts the element now closing.
      if (depth == interfaceDepth) {
        interface.clear();
        interfaceDepth = -1;
      }
      if (reader.name() == u"method" || reader.name() == u"signal" || reader.name() == u"property") current = nullptr;
      --depth;
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    ++depth;
    const auto name = reader.name();
    const auto attributes = reader.attributes();
    if (name == u"node" && depth > 1) {
      // The skip also consumes the child's end tag, so the EndElement branch will not see it and
      // the depth must be taken back here.
      reader.skipCurrentElement();  // child objects are objects of their own
      --depth;
      continue;
    }
    if (name == u"interface") {
      interface = attributes.value(QStringLiteral("name")).toString();
      interfaceDepth = depth;
      continue;
    }
    if (interface.isEmpty()) continue;
    if (name == u"method" || name == u"signal" || name == u"property") {
      TDBusMember m;
      m.kind = name == u"method" ? TDBusMember::Kind::Method
               : name == u"signal" ? TDBusMember::Kind::Signal
                                   : TDBusMember::Kind::Property;
      m.interface = interface;
      m.name = attributes.value(QStringLiteral("name")).toString();
      if (m.kind == TDBusMember::Kind::Property) {
        m.type = attributes.value(QStringLiteral("type")).toString();
        const auto access = attributes.value(QStringLiteral("access"));
        m.readable = access == u"read" || access == u"readwrite";
        m.writable = access == u"write" || access == u"readwrite";
      }
      out.push_back(std::move(m));
      // A pointer into the vector: the next push_back may move the items, but sets `current` anew
      // straight after.
      current = &out.back();
    } else if (name == u"arg" && current) {
      const QString type = attributes.value(QStringLiteral("type")).toString();
      // Method arguments are inputs unless marked out; signal arguments are what arrives.
      if (current->kind == TDBusMember::Kind::Method && attributes.value(QStringLiteral("direction")) == u"out") current->out << type;
      else current->in << type;
    }
  }
  return out;
}

}  // namespace scrivel::dbus
