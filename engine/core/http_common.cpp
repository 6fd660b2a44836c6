#include "http_common.h"

#include <mutex>

#include "engine/image.h"
#include "engine/node.h"

namespace engine {

void makeHttpPicture(const std::string& path, int maxWidth, int maxHeight, HttpResponse& r) {
    RgbImage picture;
    std::string why;
    if (!decodeImage(r.body, picture, &why)) {
        r.succeeded = false;
        r.error = why;
        return;
    }
    const RgbImage fitted = fitWithin(picture, maxWidth, maxHeight);
    // Two requests for one picture would share its temporary file.
    static std::mutex saving;
    std::lock_guard<std::mutex> one(saving);
    if (!savePng(fitted, path, &why)) {
        r.succeeded = false;
        r.error = why;
        return;
    }
    r.body.clear();
    r.picturePath = path;
}

void HttpClient::deliver(HttpRequest& request, HttpResponse& response) {
    response.request = &request;
    if (request.callback_) request.callback_(this, &response);
    // Only now may a screen that was left go away.
    for (Node* n : request.keptAlive_) n->release();
}

} // namespace engine
