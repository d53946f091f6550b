#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "atomic_file.h"
#include "imaging/jpeg_writer.h"
#include "model/gallery_file_names.h"
#include "model/picture_adding.h"
#include "model/project_file.h"
#include "model/style_list.h"
#include "pipeline/build_all.h"
#include "pipeline/build_lock.h"
#include "pipeline/gallery_preview.h"
#include "pipeline/placeholder.h"
#include "project_error.h"
#include "readers/picture_loader.h"
#include "readers/reader_table.h"
#include "support/link_check.h"
#include "support/scoped_home.h"
#include "support/scratch_folder.h"
#include "support/scripted_frontend.h"
#include "support/test_pictures.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A project of generated photographs, dressed in the first bundled style, as the wizard
// starts one.
struct BuildAllTest : ::testing::Test {
    BuildAllTest() {
        const std::vector<std::string> styles = listStyles(kProgramFolder);
        chooseStyle(kProgramFolder, styles.front(), project.settings(), project.styleLinkImages());
    }
    void addPictures(int count) {
        fs::create_directories(scratch.path() / "photos");
        for (int i = 1; i <= count; ++i) {
            const std::string path =
                scratch.folder() + "photos/photo " + std::to_string(i) + ".jpg";
            const int width = i % 2 ? 320 : 180;
            writeFileAtomically(path,
                                encodeJpeg(testing::filledPicture(width, 240, {40, 90, 200})));
            ASSERT_TRUE(AddPic(project.pictures(), path, frontend, pictureFormats()));
        }
    }
    std::string destination() const { return scratch.folder() + "gallery"; }

    // Every file below the gallery folder, by its path there.
    std::vector<std::string> galleryFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(destination())) {
            if (entry.is_regular_file()) {
                files.push_back(fs::relative(entry.path(), destination()).string());
            }
        }
        return files;
    }

    static inline const std::string kProgramFolder = VELLUMAR_SOURCE_DATA_DIR "/";
    testing::ScratchFolder scratch;
    testing::ScriptedFrontend frontend;
    Project project;
};

TEST_F(BuildAllTest, BuildsAGalleryWhoseLinksAllResolve) {
    addPictures(14);
    project.settings().DestFolder = destination();
    frontend.answerNext(true); // create the missing destination
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend))
        << ::testing::PrintToString(frontend.notices);
    EXPECT_EQ(frontend.questions.front(),
              "Destination folder " + destination() + " does not exist. Create it anyway ?");
    EXPECT_TRUE(fs::exists(destination() + "/index.htm"));
    EXPECT_TRUE(fs::exists(destination() + "/index2.htm"));
    EXPECT_TRUE(fs::exists(destination() + "/picpage/page14.htm"));
    EXPECT_EQ(probePictureFile(destination() + "/thumb/tn_2.jpg", pictureFormats()),
              (PictureSize{75, 100}));
    EXPECT_EQ(project.pictures().entry(2).builtPicWidth, 180);
    EXPECT_EQ(testing::brokenGalleryLinks(destination()), std::vector<std::string>{});
    EXPECT_EQ(frontend.statuses.back(), "Finished");
}

TEST_F(BuildAllTest, RefusesBlankAndUnwantedDestinations) {
    addPictures(1);
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    project.settings().DestFolder = destination();
    frontend.answerNext(false);
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(frontend.notices,
              (std::vector<std::string>{"Please fill in Destination Folder field in Settings tab!",
                                        "Destination folder " + destination() +
                                            " does not exist. Terminated!"}));
    EXPECT_FALSE(fs::exists(destination()));
}

TEST_F(BuildAllTest, AlwaysOverwriteNeverEmptiesTheHomeFolder) {
    addPictures(1);
    const std::string home = scratch.folder() + "home";
    fs::create_directories(home);
    std::ofstream(home + "/letter.txt") << "dear";
    const testing::ScopedHome scopedHome(home);
    project.settings().DestFolder = home;
    project.settings().Overwrite = OverwriteMode::Overwrite;
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_TRUE(fs::exists(home + "/letter.txt"));
    EXPECT_FALSE(fs::exists(home + "/thumb"));
    ASSERT_EQ(frontend.notices.size(), 1u);
}

TEST_F(BuildAllTest, AlwaysOverwriteIntoThePictureFolderKeepsEveryFileOfTheUser) {
    addPictures(3);
    const std::string photos = scratch.folder() + "photos/";
    const std::vector<std::string> users = {
        "notes.txt", "other.vlm", ".hidden", "IMG_0001.CR2", "not in the project.jpg",
        "pic1.jpg",  "page1.htm"};
    for (const std::string& file : users) {
        std::ofstream(photos + file) << file;
    }
    project.settings().DestFolder = photos;
    project.settings().Overwrite = OverwriteMode::Overwrite;
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend))
        << ::testing::PrintToString(frontend.notices);
    ASSERT_TRUE(
        BuildAll(project, kProgramFolder, pictureFormats(), frontend)); // now over a built gallery
    for (const std::string& file : users) {
        EXPECT_EQ(testing::readFile(photos + file), file) << file;
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(fs::exists(project.pictures().entry(i).file));
    }
    EXPECT_TRUE(fs::exists(photos + "index.htm"));
    EXPECT_EQ(testing::brokenGalleryLinks(photos), std::vector<std::string>{});
}

TEST_F(BuildAllTest, AlwaysOverwriteAboveTheHomeFolderDeletesNothingOfTheUser) {
    addPictures(1);
    const std::string homes = scratch.folder() + "homes/";
    fs::create_directories(homes + "me");
    std::ofstream(homes + "README") << "shared";
    const testing::ScopedHome scopedHome(homes + "me");
    project.settings().DestFolder = homes;
    project.settings().Overwrite = OverwriteMode::Overwrite;
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(testing::readFile(homes + "README"), "shared");
}

TEST_F(BuildAllTest, OutputNamesThatLeaveTheGalleryAreRefusedBeforeAnythingIsWritten) {
    addPictures(1);
    const std::string destination = scratch.folder() + "site/gallery";
    fs::create_directories(destination);
    project.settings().DestFolder = destination;
    const auto refusal = [&](const std::string& setting, const std::string& value) {
        GallerySettings& settings = project.settings();
        const GallerySettings saved = settings;
        if (setting == "IdxFileName") {
            settings.IdxFileName = value;
        } else if (setting == "ThumbPrefix") {
            settings.ThumbPrefix = value;
        } else {
            settings.ThumbSuffix = value;
        }
        frontend.notices.clear();
        EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
        settings = saved;
        return frontend.notices.size() == 1 ? frontend.notices.front() : std::string();
    };
    EXPECT_EQ(refusal("IdxFileName", "../outside_index.htm"),
              "The setting IdxFileName must be a plain file name, not ../outside_index.htm.");
    EXPECT_EQ(refusal("ThumbPrefix", "../../escaped_"),
              "The setting ThumbPrefix must be part of a plain file name, not ../../escaped_.");
    EXPECT_EQ(refusal("ThumbSuffix", "/../../x"),
              "The setting ThumbSuffix must be part of a plain file name, not /../../x.");
    // Names that are no UTF-8 text: a Latin-1 letter, a lone byte, an overlong "/".
    EXPECT_EQ(refusal("IdxFileName", "caf\xE9.htm"),
              "The setting IdxFileName must be UTF-8 text, not caf\\xE9.htm.");
    EXPECT_EQ(refusal("ThumbPrefix", "tn_\xFF"),
              "The setting ThumbPrefix must be UTF-8 text, not tn_\\xFF.");
    EXPECT_EQ(refusal("ThumbSuffix", "\xC0\xAF"),
              "The setting ThumbSuffix must be UTF-8 text, not \\xC0\\xAF.");
    // Not even a missing destination is created.
    project.settings().DestFolder = destination + "/new";
    EXPECT_FALSE(refusal("IdxFileName", "a/b.htm").empty());
    EXPECT_TRUE(frontend.questions.empty());
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.folder() + "site")) {
        written.push_back(entry.path().string());
    }
    EXPECT_EQ(written, std::vector<std::string>{destination});

    // The preview refuses them too.
    project.settings().IdxFileName = "../outside_index.htm";
    const std::string programFolder = scratch.folder() + "program/";
    fs::create_directories(programFolder);
    EXPECT_FALSE(buildPreview(project, programFolder, pictureFormats(), frontend));
    EXPECT_FALSE(fs::exists(programFolder + "preview"));
    EXPECT_FALSE(fs::exists(programFolder + "outside_index.htm"));
}

TEST_F(BuildAllTest, PictureSizesBelowOneAreRefusedBeforeAnythingIsWritten) {
    addPictures(1);
    project.settings().DestFolder = destination();
    const std::string programFolder = scratch.folder() + "program/";
    fs::copy(kProgramFolder, programFolder, fs::copy_options::recursive);
    const auto refusal = [&](const std::function<void(GallerySettings&)>& adjust) {
        GallerySettings& settings = project.settings();
        const GallerySettings saved = settings;
        adjust(settings);
        frontend.notices.clear();
        EXPECT_FALSE(BuildAll(project, programFolder, pictureFormats(), frontend));
        EXPECT_FALSE(buildPreview(project, programFolder, pictureFormats(), frontend));
        settings = saved;
        EXPECT_EQ(frontend.notices.size(), 2u);
        return frontend.notices.empty() ? std::string() : frontend.notices.front();
    };
    EXPECT_EQ(refusal([](GallerySettings& s) {
                  s.ThumbWidth = {true, "0"};
                  s.ThumbHeight.on = false;
              }),
              "The thumbnail width must be at least 1 pixel, not 0.");
    EXPECT_EQ(refusal([](GallerySettings& s) {
                  s.ResizePic = true;
                  s.PicWidth.on = false;
                  s.PicHeight = {true, "-5"};
              }),
              "The large picture height must be at least 1 pixel, not -5.");
    EXPECT_TRUE(frontend.questions.empty()); // not even about creating the destination
    EXPECT_FALSE(fs::exists(destination()));
    EXPECT_FALSE(fs::exists(programFolder + "preview"));
}

// The sizes in the pages are those of the files this build wrote, not what the project
// remembered of an earlier build.
TEST_F(BuildAllTest, PagesGiveThisBuildsSizesOverStaleOnes) {
    addPictures(2);
    for (int i = 1; i <= 2; ++i) {
        TImgEntry& entry = project.pictures().entry(i);
        entry.builtThumbWidth = entry.builtThumbHeight = 7;
        entry.builtPicWidth = entry.builtPicHeight = 9;
    }
    project.settings().DestFolder = destination();
    project.settings().TopOffset = project.settings().LeftOffset = "0";
    fs::create_directories(destination());
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend))
        << ::testing::PrintToString(frontend.notices);
    const std::string index = testing::readFile(destination() + "/index.htm");
    EXPECT_THAT(index, HasSubstr(R"(width="100" height="75")"));
    EXPECT_THAT(index, HasSubstr(R"(width="75" height="100")"));
    EXPECT_THAT(index, HasSubstr("320 X 240"));
    EXPECT_THAT(index, Not(HasSubstr(R"("7")")));
    EXPECT_THAT(testing::readFile(destination() + "/picpage/page2.htm"),
                HasSubstr(R"(width="180" height="240")"));
    EXPECT_EQ(project.pictures().entry(1).builtThumbHeight, 75);
}

TEST_F(BuildAllTest, ALinkedPictureFolderIsRefusedAndItsTargetLeftAlone) {
    addPictures(1);
    const std::string elsewhere = scratch.folder() + "elsewhere/";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "pic1.jpg") << "not a gallery picture";
    fs::create_directories(destination());
    fs::create_directory_symlink(elsewhere, destination() + "/pic");
    project.settings().DestFolder = destination();
    project.settings().Overwrite = OverwriteMode::Overwrite;
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(frontend.notices, std::vector<std::string>{"The gallery folder " + destination() +
                                                         "/pic is a link; choose the folder "
                                                         "itself."});
    EXPECT_EQ(testing::readFile(elsewhere + "pic1.jpg"), "not a gallery picture");
    EXPECT_FALSE(fs::exists(destination() + "/thumb"));
}

TEST_F(BuildAllTest, AnUnreadablePictureEndsTheBuildWithItsError) {
    addPictures(2);
    fs::remove(project.pictures().entry(2).file);
    project.settings().DestFolder = destination();
    fs::create_directories(destination());
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_NE(frontend.notices.front().find("photo 2.jpg"), std::string::npos);
    EXPECT_FALSE(fs::exists(destination() + "/pic"));
    EXPECT_FALSE(fs::exists(destination() + "/index.htm"));
}

TEST_F(BuildAllTest, KeepingGoingPutsPlaceholdersForUnreadablePicturesAndNamesThem) {
    addPictures(4);
    project.settings().DestFolder = destination();
    project.settings().ThumbWidth = {true, "100"};
    project.settings().ThumbHeight = {true, "75"};
    project.settings().ResizePic = true;
    project.settings().PicWidth = {true, "600"};
    project.settings().PicHeight = {false, "600"};
    fs::create_directories(destination());
    const std::string second = project.pictures().entry(2).file;
    const std::string fourth = project.pictures().entry(4).file;
    testing::writeFile(second, "");
    testing::writeFile(fourth, "not a picture");

    BuildOptions options;
    options.keepGoing = true;
    const BuildAllResult result =
        BuildAll(project, kProgramFolder, pictureFormats(), frontend, options);

    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.skippedPictures, 2u);
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_THAT(frontend.notices[0],
                ::testing::StartsWith(
                    "The build went on without these 2 pictures, which cannot be read:\n"));
    EXPECT_THAT(frontend.notices[0], ::testing::HasSubstr(second));
    EXPECT_THAT(frontend.notices[0], ::testing::HasSubstr(fourth));
    // Placeholders take the box's size, and every page is there as for any picture.
    EXPECT_EQ(probePictureFile(destination() + "/thumb/tn_2.jpg", pictureFormats()),
              (PictureSize{100, 75}));
    EXPECT_EQ(probePictureFile(destination() + "/thumb/tn_2@2x.jpg", pictureFormats()),
              (PictureSize{200, 150}));
    EXPECT_EQ(probePictureFile(destination() + "/pic/pic4.jpg", pictureFormats()),
              (PictureSize{600, 600}));
    EXPECT_EQ(project.pictures().entry(2).builtThumbWidth, 100);
    EXPECT_TRUE(fs::exists(destination() + "/picpage/page4.htm"));
    EXPECT_EQ(testing::brokenGalleryLinks(destination()), std::vector<std::string>{});

    // A later build without going on still stops at the first broken picture: placeholders
    // are never taken as finished work.
    frontend.notices.clear();
    project.settings().Overwrite = OverwriteMode::Overwrite;
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_THAT(frontend.notices[0], ::testing::HasSubstr(second));
}

// A shared or downloaded project file may name any file of the computer as a button or a
// background: the build refuses it before it writes anything, so nothing private is
// published, and names the file.
TEST_F(BuildAllTest, AProjectFileCannotPublishPrivateFiles) {
    addPictures(2);
    fs::create_directories(destination());
    project.settings().DestFolder = destination();
    project.settings().Overwrite = OverwriteMode::Overwrite;
    const std::string key = scratch.folder() + "home/.ssh/id_ed25519";
    const std::string notes = scratch.folder() + "home/notes.jpg";
    for (const std::string& file : {key, notes}) {
        testing::writeFile(file, "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk=\n");
    }
    const std::string shared = projectText(project.pictures(), project.settings(), "shared.vlm");
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"IdxNavFirstFile", key}, {"PageNavIndexFile", key}, {"IdxPageBGPic", notes},
        {"ThumbTableBGPic", key}, {"PageBGPic", notes},
    };
    for (const auto& [setting, file] : hostile) {
        SCOPED_TRACE(setting);
        std::string text = shared;
        const std::size_t line = text.find("\n" + setting + "=") + 1;
        text.replace(line, text.find('\r', line) - line, setting + "=" + file);
        const std::string path = scratch.folder() + "shared.vlm";
        testing::writeFile(path, text);
        ASSERT_TRUE(project.open(path, listStyles(kProgramFolder), frontend, pictureFormats()));
        frontend.notices.clear();

        EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
        const std::string use =
            setting.ends_with("File") ? " as a button image" : " as a background picture";
        EXPECT_EQ(frontend.notices,
                  std::vector<std::string>{"Cannot use " + file + use + ": it is not a picture"});
        EXPECT_TRUE(fs::is_empty(destination()));
    }
}

// libjpeg writes at most 65,500 pixels on a side: a wider picture can make a thumbnail and a
// resized large picture, but not a large picture of its own size.
TEST_F(BuildAllTest, APictureWiderThanAJpegSideMakesNoOwnSizeLargePictureAndIsNamed) {
    addPictures(1);
    const std::string wide = scratch.folder() + "photos/panorama.pgm";
    testing::writeFile(wide, "P5\n65520 2\n255\n" + std::string(65520 * 2, '\x80'));
    ASSERT_TRUE(AddPic(project.pictures(), wide, frontend, pictureFormats()));
    project.settings().DestFolder = destination();
    project.settings().Overwrite = OverwriteMode::Overwrite;
    fs::create_directories(destination());
    const std::string refusal = "Cannot make the large picture of " + wide +
                                ": the picture is 65520 x 2 pixels, but a JPEG side holds at "
                                "most 65500 pixels. Resize the large pictures to build it.";

    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(frontend.notices, std::vector<std::string>{refusal});

    frontend.notices.clear();
    BuildOptions options;
    options.keepGoing = true;
    const BuildAllResult result =
        BuildAll(project, kProgramFolder, pictureFormats(), frontend, options);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.skippedPictures, 1u);
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_THAT(frontend.notices[0], HasSubstr("\n" + refusal));
    EXPECT_TRUE(fs::exists(destination() + "/thumb/tn_2.jpg")); // made from the picture

    frontend.notices.clear();
    project.settings().ResizePic = true;
    EXPECT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(frontend.notices, std::vector<std::string>{});
    EXPECT_EQ(probePictureFile(destination() + "/pic/pic2.jpg", pictureFormats()),
              (PictureSize{600, 1})); // kept in proportion inside 600 x 400
}

TEST(Placeholder, SaysWhatHappenedAtEverySize) {
    const Bitmap large = placeholderBitmap(600, 450);
    const Bitmap tiny = placeholderBitmap(3, 3);
    const auto inked = [](const Bitmap& bitmap) {
        int count = 0;
        for (int y = 1; y + 1 < bitmap.height(); ++y) {
            for (int x = 1; x + 1 < bitmap.width(); ++x) {
                count += bitmap.pixel(x, y) != bitmap.pixel(1, 1);
            }
        }
        return count;
    };
    EXPECT_GT(inked(large), 2000); // the words, drawn large
    EXPECT_GT(inked(placeholderBitmap(100, 75)), 100);
    EXPECT_EQ(inked(tiny), 0); // too small for letters, but still a picture
    EXPECT_EQ(placeholderSize(std::nullopt), (PictureSize{640, 480}));
}

TEST_F(BuildAllTest, PreviewCoversTheFirstIndexPageAndStartsClean) {
    addPictures(5);
    project.settings().ThumbTableCol = "2";
    project.settings().ThumbTableRow = "2";
    const std::string programFolder = scratch.folder() + "program/";
    fs::copy(kProgramFolder, programFolder, fs::copy_options::recursive);
    fs::create_directories(programFolder + "preview/own");
    std::ofstream(programFolder + "preview/notes.htm") << "not the preview's";
    std::ofstream(programFolder + "preview/thumb/tn_5.jpg") << "of an earlier preview";

    const auto page = buildPreview(project, programFolder, pictureFormats(), frontend);
    ASSERT_TRUE(page) << ::testing::PrintToString(frontend.notices);
    EXPECT_EQ(*page, programFolder + "preview/index.htm");
    EXPECT_TRUE(fs::exists(programFolder + "preview/thumb/tn_4.jpg"));
    EXPECT_FALSE(fs::exists(programFolder + "preview/thumb/tn_5.jpg"));
    EXPECT_TRUE(fs::exists(programFolder + "preview/picpage/page4.htm"));
    EXPECT_FALSE(fs::exists(programFolder + "preview/thumb/tn_5.jpg"));
    EXPECT_TRUE(fs::exists(programFolder + "preview/notes.htm"));
    EXPECT_TRUE(fs::is_directory(programFolder + "preview/own"));
    EXPECT_EQ(testing::brokenGalleryLinks(programFolder + "preview"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(destination()));
    EXPECT_FALSE(fs::exists(programFolder + "preview/" + std::string(kBuildLockFileName)));

    // The preview folder has its lock as a gallery folder has.
    frontend = {};
    const BuildLock running(programFolder + "preview/", "the preview of trip.vlm");
    EXPECT_FALSE(buildPreview(project, programFolder, pictureFormats(), frontend));
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_THAT(frontend.notices.front(), HasSubstr("the preview of trip.vlm (process "));
}

TEST_F(BuildAllTest, PreviewMovesToTheCacheWhenTheProgramFolderIsReadOnly) {
    const std::string programFolder = scratch.folder() + "program/";
    fs::create_directories(programFolder);
    std::ofstream(programFolder + "preview") << "a file where the folder would be";
    ::setenv("XDG_CACHE_HOME", (scratch.folder() + "cache").c_str(), 1);
    EXPECT_EQ(previewFolder(programFolder), scratch.folder() + "cache/vellumar/preview/");
    ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(BuildAllTest, PreviewAndViewTellWhatIsMissing) {
    EXPECT_FALSE(buildPreview(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_FALSE(builtIndexPage(project.settings(), frontend));
    project.settings().DestFolder = destination() + "/";
    EXPECT_FALSE(builtIndexPage(project.settings(), frontend));
    EXPECT_EQ(frontend.notices, (std::vector<std::string>{
                                    "Please select pictures before preview.",
                                    "Please fill in Destination Folder field in Settings tab.",
                                    "Thumbnail does not exist. Please press Build All button."}));
    fs::create_directories(destination());
    std::ofstream(destination() + "/index.htm") << "built";
    project.settings().DestFolder = destination();
    EXPECT_EQ(builtIndexPage(project.settings(), frontend), destination() + "/index.htm");
}

TEST_F(BuildAllTest, OneWorkerAndFourWriteTheSameGallery) {
    addPictures(9);
    project.settings().ResizePic = true;
    const auto gallery = [this](int workers) {
        project.settings().DestFolder = destination() + std::to_string(workers);
        fs::create_directories(project.settings().DestFolder);
        EXPECT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend, {workers}));
        std::map<std::string, std::string> files;
        const fs::path root = project.settings().DestFolder;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), root).string()] = testing::readFile(entry.path());
            }
        }
        return files;
    };
    const auto one = gallery(1);
    const auto four = gallery(4);
    EXPECT_EQ(one.size(), four.size());
    EXPECT_TRUE(one == four);
}

TEST_F(BuildAllTest, ADestinationThatCannotBeMadeIsRefusedWithTheReason) {
    addPictures(1);
    project.settings().DestFolder = "/proc/vellumar-gallery";
    frontend.answerNext(true);
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    ASSERT_EQ(frontend.notices.size(), 1u);
    EXPECT_EQ(frontend.notices.front().rfind("Cannot create folder /proc/vellumar-gallery: ", 0),
              0u);
    EXPECT_THAT(frontend.statuses, ::testing::Not(::testing::Contains("Finish")));
}

TEST_F(BuildAllTest, AStoppedBuildSaysSoAndWritesNoPages) {
    addPictures(3);
    project.settings().DestFolder = destination();
    fs::create_directories(destination());
    frontend.stopAfterStatus("Generating thumbnail file 2");
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_EQ(frontend.statuses.back(), "Build stopped");
    EXPECT_TRUE(frontend.notices.empty());
    // Picture 2 is in hand when the stop comes: written only if the workers had it ready.
    EXPECT_TRUE(fs::exists(destination() + "/thumb/tn_1.jpg"));
    EXPECT_FALSE(fs::exists(destination() + "/thumb/tn_3.jpg"));
    EXPECT_FALSE(fs::exists(destination() + "/index.htm"));
}

TEST_F(BuildAllTest, ASecondBuildIntoTheSameFolderIsRefusedWhileTheFirstRuns) {
    addPictures(1);
    project.settings().DestFolder = destination();
    fs::create_directories(destination());
    {
        const BuildLock running(destination() + "/", "the build of trip.vlm");
        EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
        ASSERT_EQ(frontend.notices.size(), 1u);
        EXPECT_THAT(frontend.notices.front(),
                    ::testing::HasSubstr("the build of trip.vlm (process "));
        EXPECT_FALSE(fs::exists(destination() + "/thumb"));
    }
    EXPECT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
}

// Checks, at every status of an Always-overwrite rebuild and after it ends early, that the
// folder holds a whole gallery: each file of the earlier one is there, and every link of
// every page leads to a file.
TEST_F(BuildAllTest, AlwaysOverwriteLeavesAWholeGalleryAtEveryStep) {
    addPictures(6);
    GallerySettings& settings = project.settings();
    settings.DestFolder = destination();
    settings.Overwrite = OverwriteMode::Overwrite;
    settings.ThumbTableCol = "2";
    settings.ThumbTableRow = "2";
    fs::create_directories(destination());
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    const std::vector<std::string> earlier = galleryFiles();
    ASSERT_THAT(earlier, ::testing::Contains("index2.htm"));

    // The new gallery has four pictures, so one index page and two of everything else fewer,
    // and thumbnails of another size, so that every one is written again.
    project.pictures().remove(6);
    project.pictures().remove(5);
    settings.ThumbWidth.value = "90";
    const auto expectWhole = [&](const std::string& when) {
        EXPECT_THAT(testing::brokenGalleryLinks(destination()), ::testing::IsEmpty()) << when;
        for (const std::string& file : earlier) {
            EXPECT_TRUE(fs::exists(destination() + "/" + file)) << when << ": " << file;
        }
    };
    for (const char* stop :
         {"Generating thumbnail file 3", "Generating large picture 1",
          "Generating thumbnail HTML file index1.htm", "Generating picture page file page3.htm"}) {
        frontend = {};
        frontend.stopAfterStatus(stop);
        EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
        expectWhole(std::string("stopped after ") + stop);
    }
    const std::string third = project.pictures().entry(3).file;
    fs::rename(third, third + ".away");
    frontend = {};
    EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    expectWhole("failed at picture 3");
    fs::rename(third + ".away", third);

    frontend = {};
    frontend.onStatus = [&](const std::string& status) { expectWhole("at " + status); };
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    // Only now is what the new gallery lacks gone.
    for (const char* gone : {"index2.htm", "thumb/tn_5.jpg", "thumb/tn_6.jpg", "pic/pic6.jpg",
                             "picpage/page5.htm", "picpage/page6.htm"}) {
        EXPECT_FALSE(fs::exists(destination() + "/" + gone)) << gone;
    }
    EXPECT_THAT(testing::brokenGalleryLinks(destination()), ::testing::IsEmpty());
}

// A larger gallery cannot link every new page before it is written, but every page's
// pictures are there at every step.
TEST_F(BuildAllTest, AGrowingGalleryShowsEveryPictureAtEveryStep) {
    addPictures(2);
    GallerySettings& settings = project.settings();
    settings.DestFolder = destination();
    settings.Overwrite = OverwriteMode::Overwrite;
    fs::create_directories(destination());
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    addPictures(3);
    frontend.onStatus = [&](const std::string& status) {
        for (const std::string& broken : testing::brokenGalleryLinks(destination())) {
            EXPECT_FALSE(broken.ends_with(".jpg") || broken.ends_with(".gif") ||
                         broken.ends_with(".css"))
                << "at " << status << ": " << broken;
        }
    };
    ASSERT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_THAT(testing::brokenGalleryLinks(destination()), ::testing::IsEmpty());
}

// The lock is a file in the gallery folder, so it holds for a build of another user or with
// another home folder; a holder that is killed leaves a file that stops nobody.
TEST_F(BuildAllTest, TheBuildLockHoldsForAProcessWithAnotherHome) {
    addPictures(1);
    project.settings().DestFolder = destination();
    fs::create_directories(destination());
    const std::string lockFile = destination() + "/" + std::string(kBuildLockFileName);
    int taken[2];
    int release[2];
    ASSERT_EQ(::pipe(taken), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::setenv("HOME", (scratch.folder() + "other-home").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (scratch.folder() + "other-home/.cache").c_str(), 1);
        try {
            const BuildLock lock(destination() + "/", "the build of trip.vlm");
            char byte = 'x';
            if (::write(taken[1], &byte, 1) == 1) {
                [[maybe_unused]] const ssize_t got = ::read(release[0], &byte, 1);
            }
        } catch (const ProjectError&) {
        }
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(taken[0], &byte, 1), 1);
    {
        const testing::ScopedHome ownHome(scratch.folder() + "own-home");
        EXPECT_FALSE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
        ASSERT_EQ(frontend.notices.size(), 1u);
        EXPECT_EQ(frontend.notices.front(),
                  "Cannot build into " + destination() + "/: the build of trip.vlm (process " +
                      std::to_string(holder) +
                      ") is writing into it. Wait until it ends, or stop it.");
        EXPECT_FALSE(fs::exists(destination() + "/thumb"));
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    for (const int descriptor : {taken[0], taken[1], release[0], release[1]}) {
        ::close(descriptor);
    }
    EXPECT_TRUE(fs::exists(lockFile));
    EXPECT_TRUE(BuildAll(project, kProgramFolder, pictureFormats(), frontend));
    EXPECT_FALSE(fs::exists(lockFile)); // removed by the build that held it last
    EXPECT_THAT(galleryFiles(), Not(::testing::Contains(::testing::HasSubstr(".lock"))));
}

} // namespace
} // namespace vellumar
