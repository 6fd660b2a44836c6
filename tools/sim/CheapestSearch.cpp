#include "CheapestSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "SimJobs.h"
#include "WorkerPool.h"
#include "editor/ConstructionStore.h"

namespace {

// Candidates per generation. Fixed, so the search does not depend on how
// many workers play it.
constexpr size_t kGenerationSize = 64;
// Generations without a cheaper win before the search goes back to the
// cheapest one and walks off in another direction.
constexpr long kPatience = 25;
// Returns to the cheapest wins that find nothing cheaper before the search
// begins again from the start, down another path.
constexpr long kReturnsBeforeStartingOver = 3;

// The search's own generator: the same numbers from a seed with every
// standard library.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }

private:
    std::uint64_t state_;
};

struct Evaluated {
    std::vector<GridBeam> beams;
    LevelRunResult run;
    bool valid = false;  // played, and every beam was placed
    bool won() const { return valid && run.outcome == LevelRunResult::Outcome::Won; }
    bool clean() const { return run.jointsBroken == 0; }
};

// Fewer beams first, then a bridge with no broken pin, then the one whose
// most loaded pin has the most margin.
bool better(const Evaluated& a, const Evaluated& b) {
    if (a.beams.size() != b.beams.size()) return a.beams.size() < b.beams.size();
    if (a.clean() != b.clean()) return a.clean();
    return a.run.peakJointForce < b.run.peakJointForce;
}

std::vector<GridBeam> without(const std::vector<GridBeam>& beams, std::vector<size_t> drop) {
    std::sort(drop.begin(), drop.end());
    std::vector<GridBeam> out;
    for (size_t i = 0; i < beams.size(); ++i)
        if (!std::binary_search(drop.begin(), drop.end(), i)) out.push_back(beams[i]);
    return out;
}

class Search {
public:
    Search(const CheapestOptions& o, const LevelSite& site, WorkerPool& pool, CheapestReport& report,
           std::function<double()> elapsed)
        : options_(o), site_(site), pool_(pool), report_(report), rng_(o.seed), elapsed_(std::move(elapsed)) {}

    // Plays the candidates; the ones played before are not played again.
    // Empty when interrupted.
    std::vector<Evaluated> play(const std::vector<std::vector<GridBeam>>& candidates) {
        std::vector<Evaluated> out(candidates.size());
        std::vector<std::string> jobs;
        std::vector<size_t> fresh;
        std::vector<std::string> freshTexts;
        for (size_t i = 0; i < candidates.size(); ++i) {
            out[i].beams = candidates[i];
            std::string text = constructionText(candidates[i]);
            auto known = seen_.find(text);
            if (known != seen_.end()) {
                out[i] = known->second;
                continue;
            }
            jobs.push_back(playJobText({options_.level, text, report_.runSeconds}));
            fresh.push_back(i);
            freshTexts.push_back(std::move(text));
        }
        const bool whole = pool_.run(jobs, [&](size_t j, const WorkerPool::Result& result) {
            Evaluated& e = out[fresh[j]];
            std::string error;
            e.valid = result.ok && readRunResult(result.text, e.run, error) &&
                      e.run.beamsUsed == static_cast<int>(e.beams.size());
            ++report_.runs;
            if (e.valid && e.run.outcome == LevelRunResult::Outcome::Timeout) {
                ++report_.timeouts;
                noteTimeout(freshTexts[j]);
            }
            seen_[freshTexts[j]] = e;
        });
        if (!whole) out.clear();
        return out;
    }

    void note(const Evaluated& e) {
        if (!e.won()) return;
        if (cheapestWins_.empty() || e.beams.size() < cheapestWins_[0].beams.size()) cheapestWins_.clear();
        if (cheapestWins_.empty() || e.beams.size() == cheapestWins_[0].beams.size()) cheapestWins_.push_back(e);
        auto keep = [&](CheapestWin& w, bool onlyClean) {
            if (onlyClean && !e.clean()) return;
            Evaluated old{w.beams, w.run, true};
            if (!w.found || better(e, old))
                w = CheapestWin{true, e.beams, e.run, report_.generations + (started_ ? 1 : 0), elapsed_()};
        };
        keep(report_.cheapest, false);
        keep(report_.cheapestClean, true);
    }

    // One generation's candidates around `current`.
    std::vector<std::vector<GridBeam>> propose() {
        std::vector<std::vector<GridBeam>> out;
        std::set<std::string> taken;
        auto add = [&](std::vector<GridBeam> c) {
            if (c.empty()) return;
            const std::string text = constructionText(c);
            if (seen_.count(text) || !taken.insert(text).second) return;
            out.push_back(std::move(c));
        };
        const size_t n = current_.beams.size();
        if (!singlesTried_) {
            for (size_t i = 0; i < n; ++i) add(without(current_.beams, {i}));
            singlesTried_ = true;
        }
        for (size_t tries = 0; out.size() < kGenerationSize && tries < 20 * kGenerationSize; ++tries) {
            const size_t kind = rng_.below(20);
            if (kind < 5) {
                // Two beams that meet at a joint give way to one between
                // their far ends: how a chord of short beams becomes long ones.
                std::vector<GridBeam> c;
                if (mergedPair(c)) add(std::move(c));
                continue;
            }
            // Of the rest, 3 in 20 take two away, 6 take two and add one,
            // 5 take one and add one (a bridge as cheap, maybe with more
            // margin), 1 takes three and adds one.
            const size_t removed = kind < 8 ? 2 : kind < 14 ? 2 : kind < 19 ? 1 : 3;
            const bool adds = kind >= 8;
            if (removed > n) continue;
            std::vector<size_t> drop;
            while (drop.size() < removed) {
                const size_t i = rng_.below(n);
                if (std::find(drop.begin(), drop.end(), i) == drop.end()) drop.push_back(i);
            }
            std::vector<GridBeam> c = without(current_.beams, drop);
            if (adds) {
                GridBeam beam;
                if (!legalBeamNear(c, beam)) continue;
                c.push_back(beam);
            }
            add(std::move(c));
        }
        return out;
    }

    // Two beams of the current bridge that share an end, replaced by the one
    // beam between their other ends, in the first one's place.
    bool mergedPair(std::vector<GridBeam>& out) {
        const std::vector<GridBeam>& beams = current_.beams;
        if (beams.size() < 2) return false;
        for (int tries = 0; tries < 8; ++tries) {
            const size_t i = rng_.below(beams.size());
            std::vector<size_t> partners;
            for (size_t j = 0; j < beams.size(); ++j)
                if (j != i && (beams[j].a == beams[i].a || beams[j].a == beams[i].b || beams[j].b == beams[i].a ||
                               beams[j].b == beams[i].b))
                    partners.push_back(j);
            if (partners.empty()) continue;
            const size_t j = partners[rng_.below(partners.size())];
            const GridPoint shared = (beams[j].a == beams[i].a || beams[j].b == beams[i].a) ? beams[i].a : beams[i].b;
            const GridPoint from = beams[i].a == shared ? beams[i].b : beams[i].a;
            const GridPoint to = beams[j].a == shared ? beams[j].b : beams[j].a;
            const GridBeam merged{from, to};
            std::vector<GridBeam> c = without(beams, {j});
            c[i < j ? i : i - 1] = merged;
            std::vector<GridBeam> others = without(beams, {i, j});
            if (site_.isLegal(merged, others) && site_.isLegal(merged, beams)) {
                out = std::move(c);
                return true;
            }
        }
        return false;
    }

    // A legal beam from one of the joints of `beams` (or of the level).
    bool legalBeamNear(const std::vector<GridBeam>& beams, GridBeam& out) {
        std::vector<GridPoint> joints = site_.joints;
        for (const GridBeam& b : beams) {
            joints.push_back(b.a);
            joints.push_back(b.b);
        }
        std::sort(joints.begin(), joints.end());
        joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
        if (joints.empty()) return false;
        const int span = site_.span;
        for (int tries = 0; tries < 20; ++tries) {
            const GridPoint from = joints[rng_.below(joints.size())];
            GridPoint to;
            std::vector<GridPoint> near;
            for (const GridPoint& j : joints)
                if (!(j == from) && std::abs(j.x - from.x) <= span && std::abs(j.y - from.y) <= span)
                    near.push_back(j);
            // Mostly between two joints; sometimes to a new point, which a
            // later beam may join, or which rests on the ground.
            if (!near.empty() && rng_.below(10) < 6) {
                to = near[rng_.below(near.size())];
            } else {
                const int side = 2 * span + 1;
                to = {from.x + static_cast<int>(rng_.below(side)) - span,
                      from.y + static_cast<int>(rng_.below(side)) - span};
            }
            const GridBeam beam{from, to};
            // Never one of the current bridge's own beams back again.
            if (site_.isLegal(beam, current_.beams) && site_.isLegal(beam, beams)) {
                out = beam;
                return true;
            }
        }
        return false;
    }

    enum class Step { Played, NothingLeft, Interrupted };
    Step generation() {
        std::vector<std::vector<GridBeam>> candidates = propose();
        if (candidates.empty()) {
            // Every neighbour found has been played: walk on from the cheapest.
            restart();
            candidates = propose();
            if (candidates.empty()) return Step::NothingLeft;
        }
        const std::vector<Evaluated> played = play(candidates);
        if (played.empty()) return Step::Interrupted;
        const size_t cheapestBefore = report_.cheapest.beams.size();
        std::vector<const Evaluated*> cheaper;  // the fewest beams, below the current bridge's
        std::vector<const Evaluated*> level;    // as cheap as the current one
        for (const Evaluated& e : played) {
            note(e);
            if (!e.won()) continue;
            if (e.beams.size() < current_.beams.size()) {
                if (!cheaper.empty() && e.beams.size() < cheaper[0]->beams.size()) cheaper.clear();
                if (cheaper.empty() || e.beams.size() == cheaper[0]->beams.size()) cheaper.push_back(&e);
            }
            if (e.beams.size() == current_.beams.size() && !visited_.count(constructionText(e.beams)))
                level.push_back(&e);
        }
        if (report_.cheapest.beams.size() < cheapestBefore) returnsWithoutGain_ = 0;
        if (!cheaper.empty()) {
            moveTo(*pick(cheaper));
            sinceBetter_ = 0;
        } else if (++sinceBetter_ > kPatience) {
            restart();
        } else if (!level.empty()) {
            moveTo(*pick(level));
        }
        return Step::Played;
    }

    // Half the time the one with the most margin, which has most to give;
    // else any, so that the search does not keep to one path.
    const Evaluated* pick(const std::vector<const Evaluated*>& wins) {
        const Evaluated* chosen = wins[rng_.below(wins.size())];
        if (rng_.below(2) == 0)
            for (const Evaluated* e : wins)
                if (better(*e, *chosen)) chosen = e;
        return chosen;
    }

    void moveTo(const Evaluated& e) {
        current_ = e;
        singlesTried_ = false;
        visited_.insert(constructionText(e.beams));
    }

    // Back to one of the wins as cheap as the cheapest, to walk off from
    // there another way; after a few such returns that found nothing, back
    // to the start, whose descent then takes another path.
    void restart() {
        sinceBetter_ = 0;
        if (++returnsWithoutGain_ > kReturnsBeforeStartingOver) {
            returnsWithoutGain_ = 0;
            current_ = start_;
        } else {
            current_ = cheapestWins_.empty() ? Evaluated{report_.cheapest.beams, report_.cheapest.run, true}
                                             : cheapestWins_[rng_.below(cheapestWins_.size())];
        }
        singlesTried_ = false;  // those played already are not played again
    }

    void begin(const Evaluated& start) {
        note(start);
        start_ = start;
        moveTo(start);
        started_ = true;
    }

private:
    void noteTimeout(const std::string& text) {
        std::string& kept = report_.timeoutConstruction;
        if (kept.empty() || text.size() < kept.size() || (text.size() == kept.size() && text < kept)) kept = text;
    }

    const CheapestOptions& options_;
    const LevelSite& site_;
    WorkerPool& pool_;
    CheapestReport& report_;
    SplitMix rng_;
    std::function<double()> elapsed_;
    bool started_ = false;  // the start is noted as generation 0
    Evaluated current_;
    bool singlesTried_ = false;
    long sinceBetter_ = 0;
    long returnsWithoutGain_ = 0;
    Evaluated start_;
    std::map<std::string, Evaluated> seen_;
    std::vector<Evaluated> cheapestWins_;  // every win found with the fewest beams
    std::set<std::string> visited_;
};

} // namespace

std::string constructionText(const std::vector<GridBeam>& beams) {
    std::string text;
    for (const GridBeam& b : beams)
        for (int v : {b.a.x, b.a.y, b.b.x, b.b.y}) text += constructionField(static_cast<float>(v));
    // Each record is followed by its colon.
    std::string out;
    for (size_t i = 0; i < text.size(); i += 8) out += text.substr(i, 8) + ":";
    return out + "END";
}

std::vector<GridBeam> beamsOfConstruction(const std::string& text) {
    std::vector<GridBeam> out;
    for (const SavedBeam& b : readConstruction(text))
        out.push_back({{static_cast<int>(b.a.x), static_cast<int>(b.a.y)}, {static_cast<int>(b.b.x), static_cast<int>(b.b.y)}});
    return out;
}

CheapestReport findCheapestWin(const CheapestOptions& options, WorkerPool& pool) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    CheapestReport report;

    std::string siteText;
    siteText = "error interrupted";
    pool.run({siteJobText(options.level)}, [&](size_t, const WorkerPool::Result& r) {
        siteText = r.ok ? r.text : "error " + r.text;
    });
    report.interrupted = WorkerPool::interrupted();
    std::optional<LevelSite> site = siteFromText(siteText, report.error);
    if (!site) return report;
    report.optimum = site->optimum;

    const std::vector<GridBeam> start = beamsOfConstruction(options.start);
    report.startBeams = static_cast<int>(start.size());
    // The start is played with the most time a run may have, to learn how
    // long a win takes here.
    std::string startText = "error interrupted";
    pool.run({playJobText({options.level, constructionText(start), kDefaultRunSeconds})},
             [&](size_t, const WorkerPool::Result& r) { startText = r.ok ? r.text : "error " + r.text; });
    report.interrupted = WorkerPool::interrupted();
    if (!readRunResult(startText, report.startRun, report.error)) return report;
    ++report.runs;
    if (report.startRun.beamsUsed != static_cast<int>(start.size())) {
        // Every candidate is held to the beams it names; a start the level
        // cuts down would leave the search with nothing to improve on.
        report.error = "the construction it starts from has " + std::to_string(start.size()) +
                       " beams, but the level keeps only " + std::to_string(report.startRun.beamsUsed) +
                       " of them (a beam too long, doubled or on blocked ground is dropped): give it without those";
        return report;
    }
    if (report.startRun.outcome != LevelRunResult::Outcome::Won) {
        report.error = std::string("the construction it starts from does not win (") +
                       outcomeName(report.startRun.outcome) + ")";
        return report;
    }
    // A cheaper bridge may carry the vehicles more slowly: twice the start's
    // time and five seconds more, before a run counts as a timeout.
    report.runSeconds = options.runSeconds > 0
                            ? options.runSeconds
                            : std::min(kDefaultRunSeconds, 2.0 * report.startRun.simulatedSeconds + 5.0);

    Search search(options, *site, pool, report, elapsed);
    const Evaluated first{start, report.startRun, report.startRun.beamsUsed == static_cast<int>(start.size())};
    search.begin(first);
    double lastGeneration = 0.0;
    for (;;) {
        if (options.generations > 0 ? report.generations >= options.generations
                                    : elapsed() + lastGeneration > options.budgetSeconds)
            break;
        const double before = elapsed();
        const Search::Step step = search.generation();
        if (step != Search::Step::Played) {
            (step == Search::Step::Interrupted ? report.interrupted : report.exhausted) = true;
            break;
        }
        ++report.generations;
        lastGeneration = elapsed() - before;
    }
    report.wallSeconds = elapsed();
    return report;
}
