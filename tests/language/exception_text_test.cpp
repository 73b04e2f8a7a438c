// The text a user is given for an error: a system error's description comes
// in the interface language for the common file errors.
#include "language/exception_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ios>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "language/lang.h"
#include "language/support/built_catalogs.h"

namespace tolvan {
namespace {

// Locale folder and language are settings of the whole test process, so each test here borrows
// them and TearDown hands them back.
class ExceptionTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without msgfmt
        // gives this one message and not a row of wrong texts.
        ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
        // The folder must be read before the next line replaces it, or TearDown would restore the
        // test's own folder.
        saved_dir_ = get_locale_dir();
        set_locale_dir_for_tests(test::built_locales_dir().string());
    }
    void TearDown() override {
        // The folder goes back before the switch to English, so that the switch is made against
        // the restored folder.
        set_locale_dir_for_tests(saved_dir_);
        set_language("en");
    }
    std::string saved_dir_;
};

// Takes each error through three entries: the exception itself, an exception_ptr to it, and the
// bare error code. The first two keep the caller's prefix, so ENOENT in Czech reads
// "/data/ram.dat: Soubor nebo složka neexistuje"; the third gives the description alone.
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
        {"cs", EISDIR, "Jde o složku"},
        {"es", EPERM, "Operación no permitida"},
        {"sk", EIO, "Chyba vstupu alebo výstupu"},
        {"en", EISDIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.error));
        set_language(c.lang);
        const std::system_error error(c.error, std::generic_category(), "/data/ram.dat");
        EXPECT_EQ(exception_text(error), "/data/ram.dat: " + c.description);
        EXPECT_EQ(exception_text(std::make_exception_ptr(error)), "/data/ram.dat: " + c.description);
        // The exception above uses generic_category and this code system_category. On a POSIX
        // system both carry errno values, and both must find the same translation.
        EXPECT_EQ(system_error_text(std::error_code(c.error, std::system_category())), c.description);
    }
}

// Every error number a file, folder, device or thread operation of the
// program can meet reads in the interface language, never in the system's
// English; any other number gives the general sentence with the number.
TEST_F(ExceptionTextTest, EveryErrorNumberTheProgramCanMeetIsTranslated) {
    // Each number may stand here once, under one name. On Linux EWOULDBLOCK equals EAGAIN, for
    // example, and listing both would fail the check for repeated texts below.
    const std::vector<int> errors = {
        EISDIR, EPERM,  EACCES, EROFS,     ENOSPC, EDQUOT,    ENAMETOOLONG, ENOENT,       ENOTDIR,   ELOOP,
        EEXIST, EMFILE, ENFILE, EIO,       EBUSY,  ETXTBSY,   EXDEV,        EFBIG,        EINVAL,    ENOMEM,
        EAGAIN, EINTR,  ENXIO,  ENODEV,    ESTALE, ENOTEMPTY, EBADF,        EOVERFLOW,    EMLINK,    EOPNOTSUPP,
        ETIMEDOUT, ECONNREFUSED, ECONNRESET, ENETUNREACH, EHOSTUNREACH, EPIPE, ENOSYS, ESRCH, ENOLCK, ECANCELED,
        EILSEQ, ENOTCONN, EDEADLK, ESPIPE, ENOBUFS,
    };
    // English is left out because its descriptions can equal strerror's, as "Is a directory" does
    // for EISDIR, and the comparison below demands a difference.
    for (const char* lang : {"cs", "sk", "es"}) {
        set_language(lang);
        // A new set for each language: a text must be unique within its language, while Czech and
        // Slovak may share a wording.
        std::set<std::string> seen;
        for (int error : errors) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(error) + " " + std::strerror(error));
            const std::string text = system_error_text(std::error_code(error, std::generic_category()));
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, std::strerror(error));
            // Finds the English general sentence, "System error N", which a number without its own
            // description would fall back to. The accented "Systém súborov" of the Slovak EROFS
            // text does not match.
            EXPECT_EQ(text.find("System"), std::string::npos) << text;
            EXPECT_TRUE(seen.insert(text).second) << "the same text as another number: " << text;
            const std::string shown =
                exception_text(std::system_error(error, std::system_category(), "/home/jana/hra.bas"));
            EXPECT_EQ(shown, "/home/jana/hra.bas: " + text);
        }
    }
    struct General {
        const char* lang;
        std::string text;
    };
    // 1234 is no errno value on Linux, so it has no description of its own and the number itself
    // must appear in the sentence.
    for (const General& g : {General{"cs", "Systémová chyba číslo 1234"}, General{"sk", "Systémová chyba číslo 1234"},
                             General{"es", "Error del sistema número 1234"}, General{"en", "System error 1234"}}) {
        SCOPED_TRACE(g.lang);
        set_language(g.lang);
        EXPECT_EQ(system_error_text(std::error_code(1234, std::generic_category())), g.text);
        EXPECT_EQ(exception_text(std::system_error(1234, std::generic_category(), "/data/ram.dat")),
                  "/data/ram.dat: " + g.text);
    }
    // A code of another category is no error number: the general sentence.
    set_language("cs");
    // io_errc::stream has the value 1, which as an errno is EPERM. A lookup by value alone would
    // wrongly answer with the text for a forbidden operation, so the category has to be checked as
    // well.
    EXPECT_EQ(system_error_text(std::make_error_code(std::io_errc::stream)), "Systémová chyba číslo 1");
}

// A file system error of the library names its paths and the translated
// reason, without the library's English words around them.
TEST_F(ExceptionTextTest, AFileSystemErrorKeepsOnlyItsPathsAndReason) {
    set_language("cs");
    // The first argument, "cannot create directories", must not show up in the result; only path1
    // and the reason do.
    const std::filesystem::filesystem_error one("cannot create directories", std::filesystem::path("/a/b"),
                                                std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(exception_text(one), "/a/b: Přístup odepřen");
    // With two paths both are named, in the order given and parted by a comma.
    const std::filesystem::filesystem_error two("cannot rename", std::filesystem::path("/a"),
                                                std::filesystem::path("/b"),
                                                std::make_error_code(std::errc::cross_device_link));
    EXPECT_EQ(exception_text(two), "/a, /b: Odkaz mezi různými zařízeními není možný");
    // Without a path the reason stands alone, with no leading colon.
    const std::filesystem::filesystem_error none("status", std::make_error_code(std::errc::io_error));
    EXPECT_EQ(exception_text(none), "Chyba vstupu nebo výstupu");
}

TEST_F(ExceptionTextTest, OtherErrorsKeepTheirOwnText) {
    set_language("cs");
    EXPECT_EQ(exception_text(std::runtime_error("Chyba v programu.")), "Chyba v programu.");
    // The text comes from the exception's type, since what() of bad_alloc is not a sentence for a
    // user.
    EXPECT_EQ(exception_text(std::bad_alloc()), "Nedostatek paměti.");
    // A library's text ("filesystem error: ...") keeps its words; only the
    // system's description in it is translated.
    const std::filesystem::filesystem_error fs_error("cannot open", std::filesystem::path("/a"),
                                                     std::make_error_code(std::errc::no_such_file_or_directory));
    // Searches for the translated reason only, so the check holds whatever text stands around it.
    EXPECT_NE(exception_text(fs_error).find("Soubor nebo složka neexistuje"), std::string::npos)
        << exception_text(fs_error);
    // A thrown int has no what() to show, so the general sentence for an unknown error is used.
    EXPECT_EQ(exception_text(std::make_exception_ptr(42)), "Neznámá chyba.");
}

}  // namespace
}  // namespace tolvan
