// The picture file closes its own descriptor and no other: one never
// opened, or discarded and then destroyed, leaves this process's standard
// streams open; and a descriptor that is not open holds no complete picture.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "study/picture_file.h"
#include "study/tests/run_study.h"

namespace {

// Whether descriptors 0, 1 and 2 are open; each one found closed is opened
// again on /dev/null, so that the test goes on with all three.
bool StandardStreamsOpen() {
    bool open = true;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        open = false;
        const int stand = ::open("/dev/null", O_RDWR);
        if (stand >= 0 && stand != descriptor) {
            dup2(stand, descriptor);
            close(stand);
        }
    }
    return open;
}

TEST(PictureDescriptor, ClosesOnlyItsOwn) {
    study_test::ScratchDirectory folder;
    const std::string target = folder.Path() + "/study.svg";
    const struct {
        const char* name;
        std::function<void(study::PictureFile&)> use;
    } cases[] = {
        {"never opened", [](study::PictureFile&) {}},
        {"never opened, discarded", [](study::PictureFile& file) { file.Discard(); }},
        {"opened, discarded",
         [&target](study::PictureFile& file) {
             std::string problem;
             ASSERT_TRUE(file.Open(target, problem)) << problem;
             file.Discard();
         }},
        {"opened, written, not complete",
         [&target](study::PictureFile& file) {
             std::string problem;
             ASSERT_TRUE(file.Open(target, problem)) << problem;
             ASSERT_TRUE(file.Write("<svg>"));
             EXPECT_FALSE(file.Keep(study::PictureFormat::Svg, problem));
             file.Discard();
         }},
    };
    ASSERT_TRUE(StandardStreamsOpen());
    for (const auto& picture : cases) {
        SCOPED_TRACE(picture.name);
        {
            study::PictureFile file;
            picture.use(file);
        }
        EXPECT_TRUE(StandardStreamsOpen());
        EXPECT_TRUE(folder.Entries().empty());
    }
}

TEST(PictureDescriptor, NoPictureWhereNoFileIsOpen) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    close(ends[1]);
    for (const int descriptor : {-1, ends[0]}) {
        EXPECT_FALSE(study::IsCompletePng(descriptor)) << descriptor;
        EXPECT_FALSE(study::IsCompleteSvg(descriptor)) << descriptor;
    }
}

}  // namespace
