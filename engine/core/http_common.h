#pragma once
// What the desktop's and the browser's HTTP clients share: the picture
// step of a request that asked for one (see HttpRequest::saveAsPicture).
// (Handing an answer to its callback is HttpClient::deliver, also here.)

#include <string>

#include "engine/http.h"

namespace engine {

// Turns a good answer into the picture file at `path`, fitted within
// maxWidth x maxHeight; on failure the response fails with the reason.
void makeHttpPicture(const std::string& path, int maxWidth, int maxHeight, HttpResponse& r);

} // namespace engine
