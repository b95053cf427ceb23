// Files and directories by name through the documented API: what CreateDirectoryA, CreateFileA,
// GetFileAttributesA, DeleteFileA and RemoveDirectoryA do, and the errors of their failures.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A directory of the test's own under the working directory, removed with what the test put in.
class FilesTest : public testing::Test {
 protected:
  // Creates the directory fresh for the running test. The name comes from the test, as in
  // files_test.ClosedAndUnknownHandlesAreRefused, so two tests of this fixture never share a
  // directory.
  void SetUp() override {
    root_ = std::string("files_test.") + testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that was cut off before TearDown leaves its directory behind, and CreateDirectoryA
    // would then fail with ERROR_ALREADY_EXISTS.
    Clean();
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr)) << GetLastError();
  }
  void TearDown() override { Clean(); }

  std::string At(const std::string& name) const { return root_ + "/" + name; }

  // A file with the text in it.
  void MakeFile(const std::string& name, const std::string& text) {
    // CREATE_NEW fails on an existing name, so a test that wants fresh content must delete the
    // file first. A failed ASSERT here leaves only this helper; the test that called it goes on.
    HANDLE file = CreateFileA(At(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    EXPECT_EQ(written, text.size());
    EXPECT_TRUE(CloseHandle(file));
  }

  // Returns the whole content, or the error number in angle brackets when the file does not open.
  // A missing file gives "<2>", so the failed comparison in the test shows the reason.
  std::string ReadAll(const std::string& name) {
    HANDLE file = CreateFileA(At(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<" + std::to_string(GetLastError()) + ">";
    std::string text;
    // Three bytes make one file take several reads, which also tests that the file position moves
    // on. The 12 bytes of "hello, world" take four full reads, and a fifth that succeeds with got
    // at 0 ends the loop.
    char chunk[3];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    CloseHandle(file);
    return text;
  }

 private:
  void Clean() {
    // These are the names the tests create, and a new one must be added here, or the root stays
    // non-empty and the next SetUp fails. "sub/inner" stands before "sub" because RemoveDirectoryA
    // takes only empty directories.
    for (const char* name : {"a.txt", "b.txt", "sub/inner", "sub", "made"}) {
      // Each name is tried as a file and as a directory, since the list does not say which it is.
      // The call of the wrong kind just fails, as both do for a name the test never made, so the
      // results are ignored.
      DeleteFileA(At(name).c_str());
      RemoveDirectoryA(At(name).c_str());
    }
    RemoveDirectoryA(root_.c_str());
  }

  std::string root_;
};

// The rows build on each other: the first makes "made" and the second fails because it is there.
// They cannot be reordered freely.
TEST_F(FilesTest, CreateDirectoryMakesOneLevelAndSaysWhyItCannot) {
  MakeFile("a.txt", "x");
  const struct {
    const char* name;
    BOOL created;
    DWORD error;
  } cases[] = {
      {"made", TRUE, 0},
      {"made", FALSE, ERROR_ALREADY_EXISTS},   // a directory there
      {"a.txt", FALSE, ERROR_ALREADY_EXISTS},  // a file there
      {"missing/made", FALSE, ERROR_PATH_NOT_FOUND},
      {"a.txt/made", FALSE, ERROR_PATH_NOT_FOUND},  // a file is no directory to make it in
  };
  for (const auto& c : cases) {
    // The last error is per thread and outlives the call that set it. Clearing it keeps the code
    // of an earlier row from passing as this one's.
    SetLastError(0);
    EXPECT_EQ(CreateDirectoryA(At(c.name).c_str(), nullptr), c.created) << c.name;
    // The error is compared only after a failure; the 0 in the successful row is a filler that is
    // not checked.
    if (!c.created) {
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
  }
  EXPECT_EQ(GetFileAttributesA(At("made").c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FilesTest, AttributesTellADirectoryFromAFileAndAMissingNameFromAMissingPath) {
  MakeFile("a.txt", "x");
  ASSERT_TRUE(CreateDirectoryA(At("sub").c_str(), nullptr));
  EXPECT_EQ(GetFileAttributesA(At("a.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(GetFileAttributesA(At("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // The two errors depend on which part is absent: with "none.txt" only the last component is
  // missing, with "none/x.txt" the directory before it is.
  const struct {
    const char* name;
    DWORD error;
  } missing[] = {{"none.txt", ERROR_FILE_NOT_FOUND}, {"none/x.txt", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : missing) {
    EXPECT_EQ(GetFileAttributesA(At(c.name).c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    // The call is made again so that GetLastError follows it within one expression, with none of
    // the first check's code between them. If the call succeeded after all, 0 is compared and the
    // row fails.
    EXPECT_EQ(GetFileAttributesA(At(c.name).c_str()) == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0, c.error)
        << c.name;
  }
}

TEST_F(FilesTest, WhatIsWrittenIsReadBackAndEachDispositionKeepsItsPromise) {
  MakeFile("a.txt", "hello, world");
  EXPECT_EQ(ReadAll("a.txt"), "hello, world");

  // Each row starts from a file holding "hello, world". CREATE_NEW must leave it alone, the two
  // OPEN dispositions keep the text, and TRUNCATE_EXISTING and CREATE_ALWAYS empty it.
  // ERROR_ALREADY_EXISTS accompanies a success here, so the handle and not the error tells whether
  // the call worked.
  const struct {
    DWORD disposition;
    bool opens;
    DWORD error;  // after the call
    std::string contentAfter;
  } cases[] = {
      {CREATE_NEW, false, ERROR_FILE_EXISTS, "hello, world"},    {OPEN_EXISTING, true, 0, "hello, world"},
      {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "hello, world"}, {TRUNCATE_EXISTING, true, 0, ""},
      {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
  };
  for (const auto& c : cases) {
    // A value that no row expects. Where the row says 0, the successful call itself must have
    // reset the error.
    SetLastError(12345);
    // Write access is needed for TRUNCATE_EXISTING, which fails without it.
    HANDLE file = CreateFileA(At("a.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition;
    EXPECT_EQ(GetLastError(), c.error) << c.disposition;
    // The file was opened with share mode 0, so it must be closed before ReadAll and DeleteFileA
    // can get at it.
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(ReadAll("a.txt"), c.contentAfter) << c.disposition;
    // Restores the starting content for the next row. The deletion comes first because MakeFile
    // refuses an existing name.
    ASSERT_TRUE(DeleteFileA(At("a.txt").c_str()));
    MakeFile("a.txt", "hello, world");
  }
  // A new name: OPEN_ALWAYS and CREATE_ALWAYS make it and say nothing existed.
  for (DWORD disposition : {DWORD{OPEN_ALWAYS}, DWORD{CREATE_ALWAYS}}) {
    SetLastError(12345);
    HANDLE file =
        CreateFileA(At("b.txt").c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << disposition;
    EXPECT_EQ(GetLastError(), 0u) << disposition;
    CloseHandle(file);
    // Removes the name so that it is new again for the second disposition.
    EXPECT_TRUE(DeleteFileA(At("b.txt").c_str()));
  }
}

TEST_F(FilesTest, OpeningWhatIsNoReadableFileFailsWithTheDocumentedError) {
  MakeFile("a.txt", "x");
  ASSERT_TRUE(CreateDirectoryA(At("sub").c_str(), nullptr));
  const struct {
    const char* name;
    DWORD error;
  } cases[] = {
      {"none.txt", ERROR_FILE_NOT_FOUND},
      {"none/x.txt", ERROR_PATH_NOT_FOUND},
      {"a.txt/x", ERROR_PATH_NOT_FOUND},
      {"sub", ERROR_ACCESS_DENIED},  // a directory is not opened as a file
  };
  for (const auto& c : cases) {
    SetLastError(0);
    // A row that passes yields no handle, so there is nothing to close.
    EXPECT_EQ(CreateFileA(At(c.name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE)
        << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST_F(FilesTest, ClosedAndUnknownHandlesAreRefused) {
  MakeFile("a.txt", "x");
  HANDLE file = CreateFileA(At("a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(file));
  char byte = 0;
  // Starts at a value other than 0, so the check below shows that ReadFile resets the count even
  // when it fails.
  DWORD got = 7;
  SetLastError(0);
  // No other handle is opened after the CloseHandle above. The system may give a closed handle's
  // value to a new object, and the call would then reach that object.
  EXPECT_FALSE(ReadFile(file, &byte, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(got, 0u);
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilesTest, RemovingKeepsFilesAndDirectoriesApart) {
  MakeFile("a.txt", "x");
  ASSERT_TRUE(CreateDirectoryA(At("sub").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(At("sub/inner").c_str(), nullptr));
  SetLastError(0);
  EXPECT_FALSE(DeleteFileA(At("sub").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(0);
  // "sub" still holds "inner", which is what makes this fail; further down the same call succeeds
  // once "inner" is gone.
  EXPECT_FALSE(RemoveDirectoryA(At("sub").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  SetLastError(0);
  EXPECT_FALSE(DeleteFileA(At("none.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryA(At("sub/inner").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(At("sub").c_str()));
  EXPECT_TRUE(DeleteFileA(At("a.txt").c_str()));
  EXPECT_EQ(GetFileAttributesA(At("a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
