// The text a user is given for an error: a system error's description comes
// in the interface language for the common file errors.
#include "language/exception_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "language/lang.h"
#include "language/support/built_catalogs.h"

namespace tolvan {
namespace {

class ExceptionTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
        saved_dir_ = get_locale_dir();
        set_locale_dir_for_tests(test::built_locales_dir().string());
    }
    void TearDown() override {
        set_locale_dir_for_tests(saved_dir_);
        set_language("en");
    }
    std::string saved_dir_;
};

TEST_F(ExceptionTextTest, CommonFileErrorsAreDescribedInTheInterfaceLanguage) {
    struct Case {
        const char* lang;
        int error;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"cs", ENOENT, "Soubor nebo složka neexistuje"},
        {"sk", ENOENT, "Súbor alebo priečinok neexistuje"},
        {"es", ENOENT, "No existe el archivo o la carpeta"},
        {"en", ENOENT, "No such file or directory"},
        {"cs", EACCES, "Přístup odepřen"},
        {"sk", EROFS, "Systém súborov je len na čítanie"},
        {"es", ENOSPC, "No queda espacio en el dispositivo"},
        {"cs", ENOTDIR, "Nejde o složku"},
        {"sk", ENAMETOOLONG, "Názov súboru je príliš dlhý"},
        // Other errors keep the system's own text.
        {"cs", EIO, std::strerror(EIO)},
        {"sk", EISDIR, std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.error));
        set_language(c.lang);
        const std::system_error error(c.error, std::generic_category(), "/data/ram.dat");
        EXPECT_EQ(exception_text(error), "/data/ram.dat: " + c.description);
        EXPECT_EQ(exception_text(std::make_exception_ptr(error)), "/data/ram.dat: " + c.description);
        EXPECT_EQ(system_error_text(std::error_code(c.error, std::system_category())), c.description);
    }
}

TEST_F(ExceptionTextTest, OtherErrorsKeepTheirOwnText) {
    set_language("cs");
    EXPECT_EQ(exception_text(std::runtime_error("Chyba v programu.")), "Chyba v programu.");
    EXPECT_EQ(exception_text(std::bad_alloc()), "Nedostatek paměti.");
    // A library's text ("filesystem error: ...") keeps its words; only the
    // system's description in it is translated.
    const std::filesystem::filesystem_error fs_error("cannot open", std::filesystem::path("/a"),
                                                     std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_NE(exception_text(fs_error).find("Soubor nebo složka neexistuje"), std::string::npos)
        << exception_text(fs_error);
    EXPECT_EQ(exception_text(std::make_exception_ptr(42)), "Neznámá chyba.");
}

}  // namespace
}  // namespace tolvan
