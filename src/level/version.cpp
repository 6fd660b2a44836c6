/*
 * Hands out the version text, a literal callers never free.
 */
namespace spanwright {
const char* gameVersion() { return "0.1"; }
}
