#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "html/copied_picture_check.h"
#include "imaging/jpeg_writer.h"
#include "project_error.h"
#include "readers/reader_table.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"
#include "support/test_pictures.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;
using testing::writeFile;

constexpr const char* kSvgNamespace = R"(xmlns="http://www.w3.org/2000/svg")";
constexpr const char* kNotAPicture = ": it is not a picture";

// What a project file might name: files of the user's computer that are no pictures, and
// pictures of every kind, under names that may lie about them.
struct CopiedPictureCheckTest : ::testing::Test {
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = scratch.folder() + name;
        writeFile(path, bytes);
        return path;
    }
    std::string fixture(const std::string& readerFile, const std::string& name) {
        const std::string path = scratch.folder() + name;
        fs::copy_file(std::string(VELLUMAR_TEST_DATA_DIR) + "/readers/" + readerFile, path);
        return path;
    }
    std::string privateFile(const std::string& name) {
        return write(name, "root:$y$j9T$c2VjcmV0$aGFzaA:19700:0:99999:7:::\n");
    }
    std::string svg(const std::string& name, const std::string& root) {
        return write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root);
    }
    // What the check says when a button or the page backgrounds are these files.
    std::string asButton(const std::string& path) {
        GallerySettings settings;
        settings.IdxNav[NavLinkKind::First].file = path;
        return outcome(settings);
    }
    std::string outcome(const GallerySettings& settings) {
        try {
            checkCopiedPictures(settings, pictureFormats());
        } catch (const ProjectError& error) {
            return error.what();
        }
        return "accepted";
    }
    static std::string buttonRefusal(const std::string& path) {
        return "Cannot use " + path + " as a button image" + kNotAPicture;
    }
    static std::string backgroundRefusal(const std::string& path) {
        return "Cannot use " + path + " as a background picture" + kNotAPicture;
    }

    testing::ScratchFolder scratch;
};

TEST_F(CopiedPictureCheckTest, FilesThatAreNoPicturesAreNoButtonsWhateverTheirName) {
    for (const std::string& path :
         {privateFile("shadow"), privateFile("next.gif"), privateFile("id_ed25519.png"),
          write("zeros.jpg", std::string(4096, '\0')), write("empty.webp", ""),
          write("key.svg", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n"),
          svg("page.svg", "<html><body>private notes</body></html>"),
          svg("nons.svg", "<svg width=\"4\" height=\"4\"/>"),
          svg("unclosed.svg", std::string("<svg ") + kSvgNamespace + "><rect>"),
          svg("trailing.svg", std::string("<svg ") + kSvgNamespace + "/><svg/>")}) {
        EXPECT_EQ(asButton(path), buttonRefusal(path));
    }
    // Every link is checked, the picture pages' Index link too.
    GallerySettings settings;
    settings.IdxNav[NavLinkKind::First].file = fixture("png/rgb8.png", "first.png");
    settings.PageNavLinks[NavLinkKind::Index].file = privateFile("index.gif");
    EXPECT_EQ(outcome(settings), buttonRefusal(settings.PageNavLinks[NavLinkKind::Index].file));
}

TEST_F(CopiedPictureCheckTest, WebPicturesAreButtonsByWhatTheyHold) {
    const std::string jpeg = scratch.folder() + "photo.bin";
    fs::create_directories(scratch.path());
    writeFile(jpeg, "");
    {
        const std::vector<std::uint8_t> bytes = encodeJpeg(testing::filledPicture(8, 8, {1, 2, 3}));
        writeFile(jpeg, std::string(bytes.begin(), bytes.end()));
    }
    for (const std::string& path :
         {fixture("png/palette-trns.png", "next.gif"), fixture("gif/animated.gif", "prev"),
          fixture("webp/lossless.webp", "home.png"), jpeg,
          svg("last.svg", std::string("<svg ") + kSvgNamespace +
                              " width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>"),
          write("first.svg", std::string("<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"/>"))}) {
        EXPECT_EQ(asButton(path), "accepted") << path;
    }
    // Pictures the program reads that browsers do not show are no buttons either.
    const std::string tiff = fixture("tiff/rgb-lzw.tif", "tiff.gif");
    EXPECT_EQ(asButton(tiff), "Cannot use " + tiff +
                                  " as a button image: it is not a picture browsers show: use a "
                                  "GIF, PNG, JPEG, WebP or SVG picture");
}

TEST_F(CopiedPictureCheckTest, DamagedMissingOrMisnamedButtonsAreRefusedWithTheirReason) {
    const std::string truncated = fixture("png/truncated.png", "next.png");
    EXPECT_THAT(asButton(truncated),
                StartsWith("Cannot use " + truncated + " as a button image: "));
    EXPECT_NE(asButton(truncated), buttonRefusal(truncated));

    const std::string gone = scratch.folder() + "gone.gif";
    EXPECT_EQ(asButton(gone), "Cannot open file " + gone + ": No such file or directory");

    const std::string latin1 = fixture("png/rgb8.png", "n\xE4"
                                                       "chste.png");
    EXPECT_EQ(asButton(latin1), "Cannot use " + scratch.folder() +
                                    "n\\xE4chste.png as a button image: pages link to it by its "
                                    "name, which is not UTF-8 text");

    // Entities that would expand to gigabytes end the parse instead of the memory.
    std::string doctype = "<!DOCTYPE svg [<!ENTITY a0 \"lollollollollollollollollollol\">";
    for (int level = 1; level <= 9; ++level) {
        std::string tens;
        for (int i = 0; i < 10; ++i) {
            tens += "&a" + std::to_string(level - 1) + ";";
        }
        doctype += "<!ENTITY a" + std::to_string(level) + " \"" + tens + "\">";
    }
    const std::string laughs =
        svg("laughs.svg", doctype + "]><svg " + kSvgNamespace + "><text>&a9;</text></svg>");
    EXPECT_EQ(asButton(laughs), buttonRefusal(laughs));
}

TEST_F(CopiedPictureCheckTest, BackgroundsAreCheckedAsTheyWillBeCopiedOrConverted) {
    GallerySettings settings;
    // Copied as PageBG.jpg or PageBG.gif: a picture browsers show.
    settings.IdxPageBGPic = privateFile("bg.jpg");
    EXPECT_EQ(outcome(settings), backgroundRefusal(settings.IdxPageBGPic));
    settings.IdxPageBGPic = fixture("png/rgb8.png", "bg.gif");
    EXPECT_EQ(outcome(settings), "accepted");
    settings.PageBGPic = fixture("tiff/palette.tif", "paper.jpg");
    EXPECT_EQ(outcome(settings), "Cannot use " + settings.PageBGPic +
                                     " as a background picture: it is not a picture browsers "
                                     "show: use a GIF, PNG, JPEG or WebP picture");
    // Converted to JPEG: any picture the program reads.
    settings.PageBGPic = fixture("tiff/palette.tif", "paper.bmp");
    EXPECT_EQ(outcome(settings), "accepted");
    settings.ThumbTableBGPic = privateFile("table");
    EXPECT_EQ(outcome(settings), backgroundRefusal(settings.ThumbTableBGPic));
    settings.ThumbTableBGPic = fixture("tiff/rgb-lzw.tif", "table.bmp");
    EXPECT_EQ(outcome(settings), "accepted");
    // The converter still needs an extension it knows.
    settings.ThumbTableBGPic = fixture("tiff/rgb-lzw.tif", "table.tiles");
    EXPECT_EQ(outcome(settings), "Cannot use " + settings.ThumbTableBGPic +
                                     " as a background picture: Unknown picture file extension "
                                     "(.tiles)");
    const std::string wide = write("wide.pgm", "P5\n65520 2\n255\n" + std::string(65520 * 2, '\1'));
    settings.ThumbTableBGPic = wide;
    EXPECT_EQ(outcome(settings), "Cannot use " + wide +
                                     " as a background picture: it is 65520 x 2 pixels, but a "
                                     "JPEG side holds at most 65500 pixels");

    // What the pages leave out anyway is not looked at: a missing file, or a page background
    // of another extension.
    settings.ThumbTableBGPic = scratch.folder() + "gone.bmp";
    settings.IdxPageBGPic = privateFile("notes.txt");
    settings.PageBGPic = "  ";
    EXPECT_EQ(outcome(settings), "accepted");
}

} // namespace
} // namespace vellumar
