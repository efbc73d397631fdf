// Message table: rows to an id → message map.
#include "text/MessageTable.h"

#include <utility>

// Copies the text between marks and puts one line break for each mark, so "a[n][n]b" gives a, two
// line breaks and b.
std::string ReplaceLineBreakMarks(std::string message) {
    constexpr std::string_view kMark = "[n]";
    const std::string_view text = message;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = text.find(kMark); hit != std::string_view::npos;
         hit = text.find(kMark, at)) {
        out.append(text.substr(at, hit - at));
        out += '\n';
        at = hit + kMark.size();
    }
    out.append(text.substr(at));
    return out;
}

MessageTable::MessageTable(std::string desKey) : TextParse(std::move(desKey)) {}

void MessageTable::SetData() {
    mMessageDataDic.clear();
    miCount = 0;
    for (auto& cells : mStringArrayList) {
        if (cells.size() < 2) continue;
        std::string id = std::move(cells.front());
        cells.pop();
        if (mMessageDataDic.contains(id)) continue;
        MessageData data{id, std::move(cells.front())};
        mMessageDataDic.emplace(std::move(id), std::move(data));
        ++miCount;
    }
    // The loop has moved the cells out, so the rows are spent; a second SetData without new rows
    // leaves the table empty.
    mStringArrayList.clear();
}

// The pointer refers into the map and holds until SetData clears it.
const MessageData* MessageTable::Get(std::string_view Id) const {
    const auto it = mMessageDataDic.find(Id);
    return it == mMessageDataDic.end() ? nullptr : &it->second;
}
