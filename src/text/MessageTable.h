// A language's table of messages by id.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "text/MessageData.h"
#include "text/TextParse.h"

// Turns "[n]" marks into line breaks; messages keep the marks in the table and lose them when
// they are looked up.
std::string ReplaceLineBreakMarks(std::string message);

// Every text the player reads comes from the message table of the current language. Rows are
// taken in file order and the first row of an id wins; later rows with that id are skipped.
// Rows with fewer than two cells carry no message and are skipped without a count.
class MessageTable : public TextParse {
public:
    using Dictionary = std::map<std::string, MessageData, std::less<>>;

    MessageTable() = default;
    explicit MessageTable(std::string desKey);

    void SetData() override;

    // The message of that id, or null when the table has none.
    const MessageData* Get(std::string_view Id) const;
    const Dictionary& GetDic() const { return mMessageDataDic; }

    // Number of messages kept.
    int miCount = 0;
    Dictionary mMessageDataDic;
};
