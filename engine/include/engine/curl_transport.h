#pragma once
// HttpClient's transfers through libcurl: http, https and file addresses,
// redirects to http and https only, the body limit and the timeout. Only
// programs that fetch (the game) link it.

namespace engine {

// Installs the transport. Main thread, before the first request.
void useCurlForHttp();

} // namespace engine
