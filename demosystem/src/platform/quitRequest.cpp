// The one posted quit request; see quitRequest.h.

#include "platform/quitRequest.h"

#include "demosystem/platform/events.h"

namespace demosystem::platform {
namespace {

// Keeps the one posted quit request: a second post before the first is taken replaces its code.
struct QuitRequest {
    bool pending = false;
    int code = 0;
};

QuitRequest& request()
{
    static QuitRequest posted;
    return posted;
}

}  // namespace

void postQuitMessage(int code) { request() = {true, code}; }

bool quitRequestPending() { return request().pending; }

bool takeQuitRequest(int& code)
{
    if (!request().pending) return false;
    code = request().code;
    // Emptied once the code is copied out, so one post is taken only once.
    request() = {};
    return true;
}

}  // namespace demosystem::platform
