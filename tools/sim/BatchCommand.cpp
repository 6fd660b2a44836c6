/*
 * Reads the whole input first, turns each kept line into one job text for the worker pool, and
 * prints a JSON line for each result. One index ties a kept line, its job text and its result
 * together, so `lines` and `texts` must stay the same length and order.
 */
#include "BatchCommand.h"

#include <vector>

#include "SimJobs.h"
#include "WorkerPool.h"

namespace {

struct Line {
    // Counted from 1 over all input lines, blank and '#' ones too, so an error names the line as
    // an editor shows it.
    long number = 0;
    std::string text;
    bool tooLong = false;
};

// False at the end of the input. A line past `max` bytes is read to its end
// and kept only as too long, so a stream without line breaks cannot fill memory.
bool readLine(std::FILE* in, size_t max, Line& line) {
    line.text.clear();
    line.tooLong = false;
    int c = std::getc(in);
    // Only an end before the first byte ends the input: a last line without a line break is still
    // returned.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        if (line.text.size() >= max) {
            line.tooLong = true;
            continue;
        }
        line.text += static_cast<char>(c);
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    return true;
}

bool isJob(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first != std::string::npos && text[first] != '#';
}

} // namespace

int runBatch(std::FILE* in, std::FILE* out, int jobs, size_t maxLineBytes) {
    std::vector<Line> lines;
    Line line;
    for (long n = 1; readLine(in, maxLineBytes, line); ++n) {
        line.number = n;
        // A line that is too long is kept even if it starts with '#', and so ends as an error.
        if (line.tooLong || isJob(line.text)) lines.push_back(line);
    }
    std::vector<std::string> texts;
    for (const Line& l : lines)
        texts.push_back(l.tooLong ? std::string("error line too long") : batchLineJobText(l.text));

    bool allPlayed = true;
    WorkerPool pool(jobs, playSimJob);
    auto print = [&](size_t i, const WorkerPool::Result& result) {
        LevelRunResult r;
        std::string error;
        std::string printed;
        // Checked first, because such a line's job text is only a placeholder that keeps the
        // indices aligned.
        if (lines[i].tooLong) {
            error = "the line is longer than " + std::to_string(maxLineBytes) + " bytes";
        } else if (!result.ok) {
            error = result.text;
        } else if (readRunResult(result.text, r, error)) {
            PlayJob job;
            parsePlayJob(lines[i].text, job, error);
            printed = runJsonLine(job.level, r);
        }
        // Still empty when no run could be read; one such line makes the exit status 3.
        if (printed.empty()) {
            printed = errorJsonLine(lines[i].number, error);
            allPlayed = false;
        }
        std::fprintf(out, "%s\n", printed.c_str());
        std::fflush(out);
    };
    if (!pool.run(texts, print)) {
        if (WorkerPool::interrupted()) {
            std::fprintf(stderr, "spanwright-sim: interrupted\n");
            return kInterruptedStatus;
        }
        std::fprintf(stderr, "spanwright-sim: no worker process could be started\n");
        return 3;
    }
    return allPlayed ? 0 : 3;
}
