#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/assets/resources.hpp"
#include "game/startup/content_check.hpp"

// Writes the content data reference, or checks every content table.
//   tamer-contentref [--out FILE]   writes the reference (default: stdout)
//   tamer-contentref --check        checks every table and language file; exit status 1 on any problem
int main(int argc, char** argv) {
    std::string out;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tamer-contentref [--out FILE] | --check\n");
            return 2;
        }
    }
    if (check) {
        game::ContentProblems problems = game::CheckAllContent();
        for (const auto& p : problems.items()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
        std::printf("%zu content problem(s)\n", problems.size());
        return problems.empty() ? 0 : 1;
    }
    std::string text = game::BuildDataReference();
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream file(out, std::ios::binary);
    file << text;
    return file ? 0 : 1;
}
