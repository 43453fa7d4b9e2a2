/*
 * Collects the #include lines of the scanned trees by matching text line by line, without running
 * a preprocessor, and judges them against the rules. Each include is first tested alone, as a
 * system header or as a step between layers. Project includes that cross folders also become edges
 * of a graph, whose strongly connected groups are reported as cycles unless the rules name exactly
 * that group.
 */
#include "include_graph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace include_check {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// "engine/ui" is under "engine/ui" and "engine", not under "engine/u".
bool Under(const std::string& path, const std::string& prefix) {
  return path == prefix || StartsWith(path, prefix + "/");
}

// "engine/ui/a.h" gives "engine/ui"; a name without a slash gives an empty string, which Check
// keeps out of the graph.
std::string FolderOf(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// A quoted include counts only when its target lies under a tree that mayInclude names. One
// written as a bare "paint.h" has no folder to judge, so it is passed over.
bool IsProjectInclude(const Include& inc, const Rules& rules) {
  if (inc.system) return false;
  for (const auto& [from, _] : rules.mayInclude)
    if (Under(FolderOf(inc.target), from) || Under(inc.target, from)) return true;
  return false;
}

std::string Where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line); }

// Tarjan's strongly connected components over the folder graph.
std::vector<std::vector<std::string>> Cycles(
    const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    auto it = graph.find(v);
    if (it != graph.end())
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          // Only folders still on the stack may lower the value: one already popped belongs to a
          // finished component and cannot lead back here.
          low[v] = std::min(low[v], index[w]);
        }
      }
    // Only the first visited folder of a component gets past this. With a -> b -> a, a has index 0
    // and b has 1; b's low drops to 0, so b returns early and a pops both.
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    // Check adds no edge from a folder to itself, so a component of one is not a cycle.
    if (component.size() > 1) {
      std::sort(component.begin(), component.end());
      out.push_back(component);
    }
  };
  for (const auto& [v, _] : graph)
    if (!index.count(v)) visit(v);
  return out;
}

}  // namespace

std::vector<Include> ReadIncludes(const std::string& root, const Rules& rules) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const std::string& top : rules.scanned) {
    std::error_code ec;
    fs::path base = fs::path(root) / top;
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // Forward slashes on every platform: FolderOf and the prefixes in the rules depend on them.
      std::string rel = fs::relative(it->path(), root).generic_string();
      std::ifstream in(it->path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, includeLine))
          out.push_back({rel, line, m[2].str(), m[1].str() == "<"});
      }
    }
  }
  // Directory order is unspecified. Sorting keeps the report the same between runs and makes the
  // example kept for each folder edge the first by file and line.
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return out;
}

std::vector<std::string> Check(const std::vector<Include>& includes, const Rules& rules) {
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> graph;
  // One include for each folder edge, to show where a cycle can be cut.
  std::map<std::pair<std::string, std::string>, const Include*> example;

  for (const Include& inc : includes) {
    std::string from = FolderOf(inc.file);
    if (inc.system) {
      for (const auto& [header, folders] : rules.systemHeaders) {
        // A prefix of the text, not of a path: "SDL" also covers "SDL2/SDL.h". Headers that match
        // no entry may be included anywhere.
        if (!StartsWith(inc.target, header)) continue;
        bool ok = std::any_of(folders.begin(), folders.end(),
                              [&](const std::string& f) { return Under(from, f); });
        if (!ok)
          faults.push_back(Where(inc) + ": <" + inc.target + "> belongs to a backend; " + from +
                           " may not include it");
      }
      continue;
    }
    if (!IsProjectInclude(inc, rules)) continue;
    std::string to = FolderOf(inc.target);
    for (const auto& [tree, allowed] : rules.mayInclude) {
      if (!Under(from, tree)) continue;
      // Testing the target as well as its folder lets an entry name a single file, such as
      // "engine/core/command_line.h", without opening the rest of its folder.
      bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) {
        return Under(to, a) || Under(inc.target, a);
      });
      if (!ok)
        faults.push_back(Where(inc) + ": " + from + " may not include " + inc.target +
                         " (layers point one way)");
      // The first tree that holds the file decides, so a narrower prefix would have to be listed
      // before a wider one.
      break;
    }
    if (from != to && !from.empty() && !to.empty()) {
      graph[from].insert(to);
      // emplace keeps the first include of an edge. The pointer stays valid because the caller's
      // vector is not changed during the call.
      example.emplace(std::make_pair(from, to), &inc);
    }
  }

  for (const std::vector<std::string>& cycle : Cycles(graph)) {
    std::set<std::string> members(cycle.begin(), cycle.end());
    // The whole set must match: an allowed pair that grows by a third folder is reported again.
    if (std::find(rules.allowedCycles.begin(), rules.allowedCycles.end(), members) !=
        rules.allowedCycles.end())
      continue;
    std::string line = "folders that include each other:";
    for (const std::string& f : cycle) line += " " + f;
    for (const auto& [edge, inc] : example)
      if (members.count(edge.first) && members.count(edge.second))
        line += "\n    " + edge.first + " -> " + edge.second + " (" + Where(*inc) + ")";
    faults.push_back(line);
  }
  return faults;
}

}  // namespace include_check
