/*
 * Runs a component's own VisitFields with a visitor that reads the values and changes none. Each
 * Visit overload formats one type and passes it to Put, which appends it to a single string, so
 * fields come out in the order the component lists them.
 */
#include "game/framework/FieldDump.h"

#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"

namespace Vessik::Core {

namespace {

class Dump : public Engine::FieldVisitor {
 public:
  std::string text;

  void Visit(const char* name, bool& v) override { Put(name, v ? "true" : "false"); }
  void Visit(const char* name, int& v) override { Put(name, std::to_string(v)); }
  void Visit(const char* name, float& v) override { Put(name, Number(v)); }
  void Visit(const char* name, std::string& v) override { Put(name, "\"" + v + "\""); }
  void Visit(const char* name, Engine::Vector2& v) override { Put(name, "(" + Number(v.x) + ", " + Number(v.y) + ")"); }
  void Visit(const char* name, Engine::Vector3& v) override {
    Put(name, "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")");
  }
  void Visit(const char* name, Engine::Quaternion& v) override {
    Put(name, "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " + Number(v.w) + ")");
  }
  void Visit(const char* name, Engine::Color& v) override {
    Put(name, "(" + Number(v.r) + ", " + Number(v.g) + ", " + Number(v.b) + ", " + Number(v.a) + ")");
  }
  void Visit(const char* name, Engine::RefBase& r) override {
    const Engine::Object* o = r.GetObject();
    const Engine::Node* node = dynamic_cast<const Engine::Node*>(o);
    // A component handle is shown by the node it sits on. An empty handle fails both casts,
    // leaving node null and printing "none".
    if (const auto* c = dynamic_cast<const Engine::Component*>(o)) node = &c->GetNode();
    Put(name, node ? node->name : "none");
  }

 private:
  static std::string Number(float v) {
    char s[32];
    // %g drops trailing zeros and keeps six significant digits: 80.0f prints as 80 and 0.1f as
    // 0.1.
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
  }
  void Put(const char* name, const std::string& value) {
    // The space goes before every field but the first, so the line has none at either end.
    if (!text.empty()) text += ' ';
    text += std::string(name) + "=" + value;
  }
};

}  // namespace

std::string FieldDump(Engine::Component& component) {
  Dump dump;
  component.VisitFields(dump);
  return dump.text;
}

}  // namespace Vessik::Core
