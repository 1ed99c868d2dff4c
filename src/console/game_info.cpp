#include "game_info.h"

#include <optional>

#include "../tree/annotate.h"
#include "../tree/kept_values.h"
#include "comment.h"
#include "info_fields.h"
#include "layout.h"
#include "text.h"

namespace quib::console {

namespace {

std::string valueOf(const tree::Node* root, const char* id) {
    return oneLine(tree::keptValue(root, id).value_or(std::string()));
}

// A main value with a second one that qualifies it: "main (extra)", or "before extra"
// in the form given; either alone when the other is missing.
std::string joined(std::string main, std::string extra, const char* between,
                   const char* after = "") {
    if (main.empty() || extra.empty()) return main.empty() ? extra : main;
    return main.append(between).append(extra).append(after);
}

}  // namespace

std::vector<std::string> gameInfoFields(const tree::Node* root) {
    std::vector<std::string> fields;
    if (root == nullptr) return fields;
    auto add = [&fields](const char* label, const std::string& value) {
        if (value.empty()) return;
        std::string field = std::string(label) + ": ";
        field.reserve(field.size() + value.size());
        fields.push_back(std::move(field.append(value)));
    };
    auto kept = [root](const char* id) { return valueOf(root, id); };
    add("Black", joined(kept("PB"), kept("BR"), " (", ")"));
    add("White", joined(kept("PW"), kept("WR"), " (", ")"));
    add("Result", kept("RE"));
    add("Komi", kept("KM"));
    add("Handicap", kept("HA"));
    add("Date", kept("DT"));
    std::string event = kept("EV");
    if (const std::string round = kept("RO"); !round.empty())
        event = event.empty() ? "round " + round : event + ", round " + round;
    add("Event", event);
    add("Place", kept("PC"));
    add("Rules", kept("RU"));
    add("Time", joined(kept("TM"), kept("OT"), ", "));
    if (const tree::Property* name = tree::shownName(root)) add("Game name", oneLine(name->text()));
    add("Source", kept("SO"));
    add("Annotator", kept("AN"));
    add("User", kept("US"));
    add("Copyright", kept("CP"));
    return fields;
}

GameInfoLines gameInfoLines(const tree::Node* root, const record::Charset& charset, int width) {
    std::vector<std::string> fields = gameInfoFields(root);
    if (fields.empty()) fields.push_back(kNoGameInformation);
    // Decided for the whole text, as for a comment: a text that does not decode in
    // the record's charset shows byte by byte, all of it alike. No field holds a line
    // break, so the whole decodes just when every field does.
    GameInfoLines out{{}, charset};
    for (const std::string& field : fields)
        if (shownCharset(field, charset) != charset) out.shownAs = record::cp437Charset();
    for (std::string& field : fields) {
        // A field holds no line break, so the wrapping keeps it one paragraph.
        WrappedLines wrapped = wrapLines(field, width, out.shownAs);
        for (std::string& line : wrapped.lines) {
            if (out.lines.size() == std::size_t(kMaxCommentLines)) return out;
            out.lines.push_back(std::move(line));
        }
    }
    return out;
}

}  // namespace quib::console
