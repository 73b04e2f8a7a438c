// Renders one Markdown help page into a small UTF-8 HTML page for the web
// help. cmark's default options drop raw HTML and unsafe links.
// Usage: tolvan_render_help <page.md> <page.html> <language code>
#include <cmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Works one character at a time, so the ampersands it inserts are not escaped again: a<b becomes
// a&lt;b. Single quotes pass through unchanged, so an attribute filled from this must be enclosed
// in double quotes.
std::string escape_html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The text of the page's first top-level heading; empty when it has none.
std::string first_title(cmark_node* document) {
    // The iterator visits a heading twice, on entering and on leaving, with its inline content in
    // between. The flag marks that span.
    cmark_iter* iter = cmark_iter_new(document);
    std::string title;
    bool inside = false;
    cmark_event_type event;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if (type == CMARK_NODE_HEADING && cmark_node_get_heading_level(node) == 1) {
            if (event == CMARK_EVENT_ENTER) {
                inside = true;
            } else {
                // Stopping here keeps later level-one headings out of the title, even if this one
                // had no text.
                break;
            }
        } else if (inside && (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)) {
            // Joining the literals drops inline markup: a heading of "Use ", emphasised "PRINT"
            // and " now" gives "Use PRINT now". They are plain text, so the caller must escape the
            // result before putting it into HTML.
            if (const char* literal = cmark_node_get_literal(node)) title += literal;
        }
    }
    cmark_iter_free(iter);
    return title;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tolvan_render_help <page.md> <page.html> <language>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string markdown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cmark_node* document = cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
    if (!document) return 1;
    std::string title = first_title(document);
    if (title.empty()) title = "Tolvan Basic";
    char* body = cmark_render_html(document, CMARK_OPT_DEFAULT);
    // The page is built under a temporary name, so a failed write leaves an existing target
    // untouched.
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << "<!DOCTYPE html>\n<html lang=\"" << escape_html(argv[3]) << "\">\n<head>\n<meta charset=\"utf-8\">\n"
            << "<title>" << escape_html(title) << "</title>\n</head>\n<body>\n"
            << body << "</body>\n</html>\n";
        if (!out) {
            std::cerr << "cannot write " << temp << "\n";
            std::free(body);
            cmark_node_free(document);
            return 1;
        }
    }
    // The rendered string and the node tree are separate allocations, both owned here, so each
    // exit after rendering must release both.
    std::free(body);
    cmark_node_free(document);
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
