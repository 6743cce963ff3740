// SECRegistry against the real registry of a private Wine prefix. What it writes is read back
// with reg.exe, an outside reader, as well as through the class itself.
#include "SECRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace registry_test {

namespace {

// Exercises the registry class on real keys, checking results through a second reader where the
// class could hide its own mistake: reg.exe or direct API calls. The fixture tests share one
// connection whose current key is a scratch key, removed afterwards. The other tests make their
// own keys and clean up through a fresh object. This matters because paths given to CreateKey and
// Open start at the root, while DeleteKey works from the current key. Failures are checked twice,
// by the return value and by the code GetLastError keeps.
const char* const kBase = "Software\\QelToolkitTest";

// Returns what reg.exe prints, with its error output merged in, so a query for a missing key
// yields the error message. The string is empty if the command could not be started.
std::string RegQuery(const std::string& args) {
    std::string out;
    FILE* p = _popen(("reg query " + args + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[512];
    while (fgets(buf, sizeof(buf), p) != nullptr)
        out += buf;
    _pclose(p);
    return out;
}

// Leaves a code of a failed read in the object.
void SetLastErrorTo(SECRegistry& reg, const char* missingValue) {
    CString s;
    // The string is thrown away; callers name a value that does not exist, so that the failed read
    // leaves ERROR_FILE_NOT_FOUND behind.
    reg.GetStringValue(missingValue, s);
}

// CreateKey leaves the new key current, so the tests can write values by bare name. No state is
// shared between tests except the registry itself, which TearDown clears.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, NULL, TRUE));
        ASSERT_TRUE(reg.CreateKey(kBase));
    }
    void TearDown() override {
        // A new connection has the root as its current key, which the path in kBase needs; reg
        // still stands on the scratch key itself.
        SECRegistry cleanup;
        cleanup.Connect(HKEY_CURRENT_USER);
        cleanup.DeleteKey(kBase, TRUE);
    }
    SECRegistry reg;
};

TEST_F(RegistryTest, ValuesOfEachTypeReadBackByRegExeAndByTheClass) {
    CByteArray bytes;
    // The bytes include a zero, which must not end the data, and values with the high bit set.
    for (BYTE b : {0x00, 0x7F, 0x80, 0xFF})
        bytes.Add(b);
    CStringArray strings;
    strings.Add("alpha");
    strings.Add("beta gamma");
    // The C++ type of the argument picks the registry type, hence the explicit CString and DWORD.
    // The text ends in a backslash to show that values, unlike key paths, are not trimmed.
    ASSERT_TRUE(reg.SetValue("Text", CString("C:\\Program Files\\Qel\\")));
    ASSERT_TRUE(reg.SetValue("Number", DWORD(0xDEADBEEF)));
    ASSERT_TRUE(reg.SetValue("Bytes", bytes));
    ASSERT_TRUE(reg.SetValue("List", strings));

    std::string q = RegQuery(std::string("HKCU\\") + kBase);
    // reg.exe separates name, type and data by four spaces, so one search checks all three
    // together.
    EXPECT_NE(q.find("Text    REG_SZ    C:\\Program Files\\Qel\\"), std::string::npos) << q;
    EXPECT_NE(q.find("Number    REG_DWORD    0xdeadbeef"), std::string::npos) << q;
    EXPECT_NE(q.find("Bytes    REG_BINARY    007F80FF"), std::string::npos) << q;
    // reg.exe prints a backslash and a zero between the strings of a list; the doubled backslash
    // here matches those two characters.
    EXPECT_NE(q.find("List    REG_MULTI_SZ    alpha\\0beta gamma"), std::string::npos) << q;

    CString text;
    DWORD number = 0;
    CByteArray bytesBack;
    CStringArray stringsBack;
    EXPECT_TRUE(reg.GetValue("Text", text));
    EXPECT_STREQ(text, "C:\\Program Files\\Qel\\");
    EXPECT_TRUE(reg.GetValue("Number", number));
    EXPECT_EQ(number, 0xDEADBEEFu);
    EXPECT_TRUE(reg.GetValue("Bytes", bytesBack));
    ASSERT_EQ(bytesBack.GetSize(), 4);
    EXPECT_EQ(bytesBack[3], 0xFF);
    EXPECT_TRUE(reg.GetValue("List", stringsBack));
    ASSERT_EQ(stringsBack.GetSize(), 2);
    EXPECT_STREQ(stringsBack[1], "beta gamma");
}

TEST_F(RegistryTest, ReadsAreSizedFromTheValueAndCheckItsType) {
    // Created, not opened: no QueryInfo ran, so no maximum length is known yet.
    CByteArray big;
    big.SetSize(10000);
    // The pattern wraps at 256, so a misplaced or cut read shows: the last byte is 9999 * 7 =
    // 69993, which leaves 105.
    for (INT_PTR i = 0; i < big.GetSize(); ++i)
        big[i] = BYTE(i * 7);
    ASSERT_TRUE(reg.SetValue("Big", big));
    CString longText('x', 5000);
    ASSERT_TRUE(reg.SetValue("LongText", longText));

    CByteArray back;
    ASSERT_TRUE(reg.GetBinaryValue("Big", back));
    ASSERT_EQ(back.GetSize(), 10000);
    EXPECT_EQ(back[9999], BYTE(9999 * 7));
    CString textBack;
    ASSERT_TRUE(reg.GetStringValue("LongText", textBack));
    EXPECT_EQ(textBack.GetLength(), 5000);

    // A value of another type is not read as this one.
    DWORD dw = 1;
    EXPECT_FALSE(reg.GetDoubleWordValue("LongText", dw));
    // A refused type leaves the caller's variable as it was; the same holds for the array below.
    EXPECT_EQ(dw, 1u);
    CStringArray untouched;
    untouched.Add("keep");
    EXPECT_FALSE(reg.GetStringArrayValue("Big", untouched));
    EXPECT_EQ(untouched.GetSize(), 1);
}

TEST_F(RegistryTest, EmptyStringArrayIsOneNulByte) {
    CStringArray empty;
    ASSERT_TRUE(reg.SetValue("Empty", empty));
    DWORD type = 0, size = 0;
    // Asks the system directly, with no data buffer, for the stored type and size, since the class
    // reports only an empty array.
    ASSERT_EQ(RegQueryValueExA(reg.GetKeyHandle(), "Empty", NULL, &type, NULL, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(size, 1u);
    CStringArray back;
    back.Add("old");
    EXPECT_TRUE(reg.GetStringArrayValue("Empty", back));
    // The read replaces the array's contents, so the old entry must be gone.
    EXPECT_EQ(back.GetSize(), 0);
}

TEST_F(RegistryTest, LastErrorOfRefusalsAndFailures) {
    CString s("stale");
    EXPECT_FALSE(reg.GetStringValue("Missing", s));
    // A missing value clears the string, so a caller cannot go on using stale text after a failed
    // read.
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(reg.GetLastError(), ERROR_FILE_NOT_FOUND);

    // Each refusal checked on its own: the code is the one the call itself left.
    struct Case {
        const char* what;
        // The calls are stored and run later, one by one, so that the loop can set a different
        // error code just before each.
        std::function<BOOL()> call;
    } cases[] = {
        {"CreateKey(NULL)", [&] { return reg.CreateKey(NULL); }},
        {"DeleteKey(NULL)", [&] { return reg.DeleteKey(NULL); }},
        {"SetValue(NULL name)", [&] { return reg.SetValue(NULL, REG_SZ, (const BYTE*)"x", 2); }},
        {"SetValue(NULL data)", [&] { return reg.SetValue("x", REG_SZ, NULL, 0); }},
        {"GetSecurity(NULL)", [&] { return reg.GetSecurity(OWNER_SECURITY_INFORMATION, NULL, NULL); }},
        {"SetSecurity(NULL)", [&] { return reg.SetSecurity(OWNER_SECURITY_INFORMATION, NULL); }},
        {"Replace(NULL)", [&] { return reg.Replace("a", NULL, "b"); }},
        {"UnLoad(NULL)", [&] { return reg.UnLoad(NULL); }},
    };
    for (const Case& c : cases) {
        SetLastErrorTo(reg, "Missing"); // a code of its own before each refusal
        ASSERT_EQ(reg.GetLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(reg.GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
    }
}

// A list holding an empty string cannot be written as one: the reader would stop at its NUL.
TEST_F(RegistryTest, StringArrayWithAnEmptyStringIsRefused) {
    // The empty string is tried at the start, in the middle and at the end, because the refusal
    // must cover the whole list.
    for (int at = 0; at < 3; ++at) {
        CStringArray list;
        for (int i = 0; i < 3; ++i)
            list.Add(i == at ? "" : "item");
        EXPECT_FALSE(reg.SetStringArrayValue("List", list)) << at;
        EXPECT_EQ(reg.GetLastError(), ERROR_INVALID_PARAMETER);
        // The refusal must come before anything is written, so the value may not exist even in
        // part.
        EXPECT_EQ(RegQuery(std::string("HKCU\\") + kBase + " /v List").find("REG_MULTI_SZ"), std::string::npos);
    }
}

// A value name longer than the enumeration's name buffer is not reported as found under a cut
// name; a data buffer too small still is (the name is whole).
TEST_F(RegistryTest, EnumerationRefusesACutValueName) {
    CString longName('n', 3000);
    ASSERT_TRUE(reg.SetValue(longName, DWORD(1)));
    CString name("stale");
    DWORD type = 0;
    EXPECT_FALSE(reg.EnumerateValues(0, name, type));
    EXPECT_EQ(reg.GetLastError(), ERROR_MORE_DATA);
    // The long name has to go so that index 0 below can only be the short one.
    ASSERT_TRUE(reg.DeleteValue(longName));

    ASSERT_TRUE(reg.SetValue("Short", CString("a text longer than the buffer")));
    BYTE small[4];
    DWORD size = sizeof small;
    EXPECT_TRUE(reg.EnumerateValues(0, name, type, small, size));
    // Success and an error code come together here: the name is good but the 30 bytes of text did
    // not fit into 4. A caller who needs the data has to look at the code too.
    EXPECT_EQ(reg.GetLastError(), ERROR_MORE_DATA);
    EXPECT_STREQ(name, "Short");
}

// The root is never deleted, however the empty path is spelled, on a local or a remote connection.
// HKEY_CURRENT_USER and HKEY_USERS are pointed at a private tree for the test, so a guard that
// lets the delete through empties that tree, not the prefix's registry. (Not HKEY_LOCAL_MACHINE:
// the computer name a remote connection compares with is read from there.)
TEST(Registry, TheRootIsNeverDeleted) {
    // This machine's own name is passed as the remote one, which takes the remote path without a
    // second computer.
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerSize = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &computerSize));
    struct Case {
        HKEY root;
        const char* machine; // null: local
        const char* open;    // null: the root stays the current key
        const char* deleted;
    } cases[] = {
        {HKEY_CURRENT_USER, nullptr, nullptr, ""},
        {HKEY_CURRENT_USER, nullptr, nullptr, "\\"},
        {HKEY_CURRENT_USER, nullptr, nullptr, "\\\\"},
        {HKEY_CURRENT_USER, nullptr, "", "\\"},
        {HKEY_USERS, nullptr, nullptr, "\\"},
        {HKEY_USERS, computer, nullptr, ""},
        {HKEY_USERS, computer, nullptr, "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine ? "remote " : "local ") + (c.root == HKEY_CURRENT_USER ? "HKCU" : "HKU") +
                     " deleting \"" + c.deleted + "\"");
        HKEY priv = NULL;
        // Must run before the override below, while HKEY_CURRENT_USER still means the real tree.
        // The nested key is what a wrongly permitted delete would remove.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\QelPrivateRoot\\First\\Deep", 0, NULL, 0,
                                  KEY_ALL_ACCESS, NULL, &priv, NULL), ERROR_SUCCESS);
        RegCloseKey(priv);
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\QelPrivateRoot", 0, KEY_ALL_ACCESS, &priv), ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(c.root, priv), ERROR_SUCCESS);
        // Lifts the override even when a failed ASSERT leaves the test early; otherwise later
        // tests in this process would work on the private tree.
        struct Restore {
            HKEY root;
            ~Restore() { RegOverridePredefKey(root, NULL); }
        };
        {
            // Declared before the registry object, so it is destroyed after it and the redirection
            // lasts as long as the connection.
            Restore restore{c.root};
            SECRegistry reg;
            ASSERT_TRUE(reg.Connect(c.root, c.machine, TRUE)) << reg.GetLastError();
            if (c.open)
                ASSERT_TRUE(reg.Open(c.open, KEY_ALL_ACCESS));
            // The recursive and the plain delete are both tried, as each must refuse the root by
            // itself.
            EXPECT_FALSE(reg.DeleteKey(c.deleted, TRUE));
            EXPECT_EQ(reg.GetLastError(), ERROR_INVALID_PARAMETER);
            EXPECT_FALSE(reg.DeleteKey(c.deleted, FALSE));
            EXPECT_EQ(reg.GetLastError(), ERROR_INVALID_PARAMETER);
        }
        HKEY still = NULL;
        // Looks through the handle opened before the override, so the answer does not depend on
        // how the root is mapped now.
        EXPECT_EQ(RegOpenKeyExA(priv, "First\\Deep", 0, KEY_READ, &still), ERROR_SUCCESS);
        if (still)
            RegCloseKey(still);
        RegCloseKey(priv);
        // Runs after the inner block has restored the root, since the path is meant in the real
        // tree.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QelPrivateRoot");
    }
}

TEST(Registry, ConnectRulesForLocalAndRemoteRoots) {
    SECRegistry reg;
    // An empty machine name means the local machine, and the object still reports a machine name.
    ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, "", FALSE));
    EXPECT_EQ(reg.GetRootName(), CString("HKEY_CURRENT_USER"));
    EXPECT_FALSE(reg.IsRemote());
    EXPECT_FALSE(reg.GetMachineName().IsEmpty());

    SECRegistry remote;
    // These two roots are refused for another machine with the same code, whether or not the host
    // exists.
    EXPECT_FALSE(remote.Connect(HKEY_CURRENT_USER, "OTHERHOST"));
    EXPECT_EQ(remote.GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(remote.Connect(HKEY_CLASSES_ROOT, "OTHERHOST"));
    EXPECT_EQ(remote.GetLastError(), ERROR_INVALID_HANDLE);
    // Other roots on a machine that does not exist fail cleanly, with the system's code.
    EXPECT_FALSE(remote.Connect(HKEY_LOCAL_MACHINE, "NO-SUCH-HOST-QEL"));
    EXPECT_NE(remote.GetLastError(), ERROR_SUCCESS);
    // After a failed connect the object holds no root, so it cannot go on working with an earlier
    // one.
    EXPECT_EQ(remote.GetRootHandle(), (HKEY)NULL);

    EXPECT_EQ(SECRegistry::RootFromName("HKEY_LOCAL_MACHINE"), HKEY_LOCAL_MACHINE);
    // The system does define this root, but the lookup gives NULL for it, so callers must be ready
    // for NULL even for a real name.
    EXPECT_EQ(SECRegistry::RootFromName("HKEY_PERFORMANCE_DATA"), (HKEY)NULL);
}

TEST(Registry, OpenWithoutConnectUsesClassesRootAndPathRules) {
    HKEY classKey = NULL;
    // Created through the API because this test is about opening a key without a prior Connect.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "QelToolkitTest.file", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &classKey, NULL),
              ERROR_SUCCESS);
    RegCloseKey(classKey);
    SECRegistry reg;
    EXPECT_TRUE(reg.Open("QelToolkitTest.file\\", KEY_READ)) << reg.GetLastError();
    EXPECT_EQ(reg.GetRootName(), CString("HKEY_CLASSES_ROOT"));
    // The trailing backslash of the opened path is dropped from the stored name.
    EXPECT_STREQ(reg.GetKeyName(), "QelToolkitTest.file");
    reg.Close();
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "QelToolkitTest.file"), ERROR_SUCCESS);

    struct {
        const char *a, *b, *joined;
    } joins[] = {
        {"Software\\Qel\\", "\\collector", "Software\\Qel\\collector"},
        {"Software", "Qel\\", "Software\\Qel"},
        {"", "Qel", "Qel"},
        {"Software", "", "Software"},
    };
    // Exactly one backslash joins the parts, whatever they bring along, and none is added when a
    // part is empty: "Software" and "" stay "Software".
    for (auto& j : joins)
        EXPECT_STREQ(SECRegistry::JoinKeyPath(j.a, j.b), j.joined) << j.a << " + " << j.b;

    SECRegistry writer;
    ASSERT_TRUE(writer.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(writer.CreateKey("Software\\QelToolkitTest\\Trail"));
    ASSERT_TRUE(writer.SetValue("Path", CString("d:\\x")));
    SECRegistry reader;
    ASSERT_TRUE(reader.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(reader.Open("Software\\QelToolkitTest\\Trail\\"));
    EXPECT_STREQ(reader.GetKeyName(), "Software\\QelToolkitTest\\Trail");
    CString v;
    EXPECT_TRUE(reader.GetValue("Path", v));
    EXPECT_STREQ(v, "d:\\x");
    // The count is available straight after Open, without a call to QueryInfo here.
    EXPECT_EQ(reader.GetNumberOfValues(), 1u);
    reader.Close();
    writer.DeleteKey("", TRUE);
    SECRegistry cleanup;
    cleanup.Connect(HKEY_CURRENT_USER);
    cleanup.DeleteKey("Software\\QelToolkitTest", TRUE);
}

TEST(Registry, RecursiveDeleteRemovesTheWholeSubtree) {
    SECRegistry reg;
    ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
    // The tree has branches and depth: A holds two subkeys, one with a child of its own, so the
    // delete must visit siblings as well as descend.
    const char* keys[] = {"Software\\QelDel\\A\\A1\\A11", "Software\\QelDel\\A\\A2", "Software\\QelDel\\B"};
    for (const char* k : keys) {
        ASSERT_TRUE(reg.CreateKey(k));
        ASSERT_TRUE(reg.SetValue("v", DWORD(1)));
    }
    SECRegistry del;
    ASSERT_TRUE(del.Connect(HKEY_CURRENT_USER));
    // Makes Software the current key, so the names deleted below are relative to it.
    ASSERT_TRUE(del.Open("Software"));
    // Without recursion a key with subkeys stays.
    EXPECT_FALSE(del.DeleteKey("QelDel\\A", FALSE));
    EXPECT_TRUE(del.DeleteKey("QelDel", TRUE)) << del.GetLastError();
    // Confirms through reg.exe that the branch is gone, apart from the class's own answer.
    std::string q = RegQuery("HKCU\\Software\\QelDel");
    EXPECT_EQ(q.find("QelDel\\A"), std::string::npos) << q;
    SECRegistry check;
    check.Connect(HKEY_CURRENT_USER);
    EXPECT_FALSE(check.Open("Software\\QelDel"));
    EXPECT_EQ(check.GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A key of the same name right below the root is not the one named below the current key, and
// a failed open leaves no key current: nothing outside what the caller named is deleted or written.
TEST(Registry, NothingOutsideTheNamedKeyIsDeletedOrWritten) {
    // Sits directly below the root, where a delete or write that fell back from the current key to
    // the root would hit it.
    SECRegistry victim;
    ASSERT_TRUE(victim.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(victim.CreateKey("QelVictim\\Child"));
    ASSERT_TRUE(victim.SetValue("v", DWORD(7)));
    struct Case {
        const char* open;  // opened first (it may not exist)
        const char* deleted;
        BOOL recursive;
        const char* written;  // value written after the open, or null
    } cases[] = {
        {"Software", "QelVictim", TRUE, nullptr},
        {"Software", "QelVictim", FALSE, nullptr},
        {"Software", "QelVictim\\Child", FALSE, nullptr},
        {"Software\\QelNoSuchKey", "QelVictim", TRUE, "QelStray"},
        {"QelNoSuchKey", "QelVictim\\Child", FALSE, "QelStray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " / " + c.deleted);
        SECRegistry reg;
        ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
        bool opened = reg.Open(c.open) != FALSE;
        // Only Software exists among the keys opened, so the last two cases go on with a failed
        // open.
        EXPECT_EQ(opened, std::string(c.open) == "Software");
        if (c.written != nullptr) {
            EXPECT_FALSE(reg.SetValue(c.written, CString("x")));
            // Looks in the root itself, where a write without a current key would have landed.
            EXPECT_EQ(RegQuery(std::string("HKCU /v ") + c.written).find("REG_SZ"), std::string::npos);
        }
        // Refused in all cases: below Software there is no such key, and after a failed open there
        // is no current key to start from.
        EXPECT_FALSE(reg.DeleteKey(c.deleted, c.recursive));
        EXPECT_NE(reg.GetLastError(), ERROR_SUCCESS);
        std::string q = RegQuery("HKCU\\QelVictim\\Child");
        // The value 7 in the child shows that both the key and its contents survived.
        EXPECT_NE(q.find("0x7"), std::string::npos) << q;
    }
    SECRegistry cleanup;
    cleanup.Connect(HKEY_CURRENT_USER);
    // Success here also proves that the key was still there to delete.
    EXPECT_TRUE(cleanup.DeleteKey("QelVictim", TRUE));
}

TEST(Registry, EnumerationOfKeysAndValues) {
    SECRegistry reg;
    ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(reg.CreateKey("Software\\QelEnum\\One"));
    ASSERT_TRUE(reg.CreateKey("Software\\QelEnum\\Two"));
    ASSERT_TRUE(reg.Open("Software\\QelEnum"));
    ASSERT_TRUE(reg.SetValue("V", DWORD(5)));
    // The subkeys and the value are in place by now, so the query brings the stored counts up to
    // date before they are read.
    ASSERT_TRUE(reg.QueryInfo());
    EXPECT_EQ(reg.GetNumberOfSubkeys(), 2u);
    CString name;
    EXPECT_TRUE(reg.EnumerateKeyNames(0, name));
    // The order of enumeration is not fixed, so either name is accepted.
    EXPECT_TRUE(name == "One" || name == "Two");
    // With two subkeys the valid indexes are 0 and 1; index 2 ends the enumeration, and its code
    // tells the end from a real failure.
    EXPECT_FALSE(reg.EnumerateKeyNames(2, name));
    EXPECT_EQ(reg.GetLastError(), ERROR_NO_MORE_ITEMS);
    DWORD type = 0;
    EXPECT_TRUE(reg.EnumerateValues(0, name, type));
    EXPECT_STREQ(name, "V");
    EXPECT_EQ(type, DWORD(REG_DWORD));
    reg.Close();
    SECRegistry del;
    del.Connect(HKEY_CURRENT_USER);
    EXPECT_TRUE(del.DeleteKey("Software\\QelEnum", TRUE));
}

}  // namespace

}  // namespace registry_test
