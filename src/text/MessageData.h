// One message of a language's message table.
#pragma once

#include <string>

// A message id with its text, as a table row holds them; the value type of the message map.
struct MessageData {
    std::string mId;
    std::string mMessage;
};
