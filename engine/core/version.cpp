/*
 * Supplies the version text as a literal that callers never free.
 */
namespace engine {
const char* version() { return "0.1"; }
}
