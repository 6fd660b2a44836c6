/*
 * Carries out each HTTP job with a libcurl handle of its own and fills in the response.
 * useCurlForHttp prepares libcurl once and hands curlTransfer to HttpClient. While a transfer
 * runs, libcurl passes data to writeBody and polls progress for the abort flag; both work on the
 * Transfer that lives on curlTransfer's stack. A job ends with either succeeded set or an error
 * text.
 */
#include "engine/curl_transport.h"

#include <algorithm>
#include <strings.h>

#include <curl/curl.h>

#include "engine/http.h"

namespace engine {

namespace {

struct Transfer {
    std::string* body;
    // Set by writeBody, since libcurl itself would report only a general write error; curlTransfer
    // tests it first to give the real reason.
    bool tooLarge = false;
    const std::atomic<bool>* abort;
};

// The size limit also holds when the server does not announce the size.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body->size() + n > HttpClient::kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t->body->append(data, n);
    return n;
}

// A nonzero return makes libcurl give up, so a raised abort flag ends the transfer at the next
// call.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

void curlTransfer(const HttpTransfer& job, HttpResponse& r) {
    Transfer transfer{&r.body, false, &job.abort};
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a transfer";
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    // libcurl takes a timeout of 0 as no limit, so 0.0004 seconds, which truncates to 0, becomes 1
    // ms.
    const long timeoutMs = std::max(1L, static_cast<long>(job.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a worker
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "spanwright");

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.responseCode);
    const char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    const bool isFile = scheme && strcasecmp(scheme, "file") == 0;
    // A file address has no HTTP status, so a completed read is given 200 to pass the range check
    // below.
    if (result == CURLE_OK && isFile) r.responseCode = 200;

    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        // The buffer holds the more detailed text but may stay empty, in which case the code's
        // general description is used.
        r.error = message[0] ? message : curl_easy_strerror(result);
    } else if (r.responseCode < 200 || r.responseCode > 299) {
        r.error = "the server answered " + std::to_string(r.responseCode);
    } else {
        r.succeeded = true;
    }
    curl_easy_cleanup(curl);
}

} // namespace

void useCurlForHttp() {
    static const bool ready = [] {
        // Not thread-safe itself: it must run before any worker does.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)ready;
    HttpClient::instance().setTransport(curlTransfer);
}

} // namespace engine
