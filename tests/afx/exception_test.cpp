/*
 * Checks the exception classes from throwing to reporting: which class a helper throws, how error
 * codes become causes, what message text results and who frees the object. Exceptions travel by
 * pointer, so a handler ends with Delete, and the object's own auto-delete flag decides whether
 * that frees it. Two globals carry results out of code that cannot return them: a count of
 * destroyed exceptions and the last text given to the report hook.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <afx.h> // the umbrella header must hold together

namespace {

int g_destroyed = 0;

// Makes destruction visible through g_destroyed. The inherited constructor lets a test pass FALSE
// to switch off auto-delete.
class CCountedException : public CException {
public:
    using CException::CException;
    ~CCountedException() override { ++g_destroyed; }
};

TEST(Exception, DeleteFreesOnlyAutoDeleteExceptions)
{
    g_destroyed = 0;
    try {
        throw new CCountedException;
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_EQ(1, g_destroyed);

    // With auto-delete off, Delete must leave a stack object alone. Its destructor runs at the end
    // of the scope, after the last check, so the count is still 1 there.
    CCountedException onStack(FALSE);
    onStack.Delete();
    EXPECT_EQ(1, g_destroyed);
}

TEST(Exception, ThrowHelpersThrowTheRightClassByPointer)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the helpers fit in one
        // table in spite of their different arguments.
        void (*thrower)();
        const CRuntimeClass* cls;
    } cases[] = {
        {"memory", [] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {"notSupported", [] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {"resource", [] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
        {"user", [] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {"file", [] { AfxThrowFileException(CFileException::diskFull, 112, "a.dat"); }, RUNTIME_CLASS(CFileException)},
        {"archive", [] { AfxThrowArchiveException(CArchiveException::badSchema); }, RUNTIME_CLASS(CArchiveException)},
    };
    for (const Case& c : cases) {
        // Without this flag a helper that simply returned would pass unnoticed, since the other
        // checks sit in the handler.
        bool caught = false;
        try {
            c.thrower();
        } catch (CException* e) {
            caught = true;
            EXPECT_EQ(c.cls, e->GetRuntimeClass()) << c.name;
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException))) << c.name;
            e->Delete();
        }
        EXPECT_TRUE(caught) << c.name;
    }
}

TEST(Exception, MemoryExceptionIsStaticAndSurvivesDelete)
{
    CException* first = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        EXPECT_FALSE(e->m_bAutoDelete);
        // The pointer is kept past Delete to be compared with the second throw. Equal addresses
        // show that one shared object is thrown again, so reporting a lack of memory needs no
        // allocation.
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        EXPECT_EQ(first, e);
        e->Delete();
    }
}

TEST(Exception, FileExceptionCarriesCauseErrorAndName)
{
    try {
        CFileException::ThrowOsError(5, "secret.txt");
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::accessDenied, e->m_cause);
        EXPECT_EQ(5, e->m_lOsError);
        EXPECT_STREQ("secret.txt", (LPCTSTR)e->m_strFileName);
        char text[256];
        // Starts at a value other than 0 to show that GetErrorMessage writes the help context
        // itself.
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text), &help));
        EXPECT_STREQ("Access to secret.txt was denied.", text);
        EXPECT_EQ(0u, help);
        e->Delete();
    }
    CFileException::ThrowOsError(0); // no error, no throw
    CFileException::ThrowErrno(0);
}

TEST(Exception, ErrorCodesMapToCauses)
{
    // The mapping is not one to one: 39 and 112 both mean a full disk, and a code without an entry
    // of its own, such as 12345, becomes generic.
    struct Case {
        LONG os;
        int cause;
    } osCases[] = {
        {0, CFileException::none},          {2, CFileException::fileNotFound},
        {3, CFileException::badPath},       {4, CFileException::tooManyOpenFiles},
        {5, CFileException::accessDenied},  {6, CFileException::invalidFile},
        {32, CFileException::sharingViolation}, {33, CFileException::lockViolation},
        {38, CFileException::endOfFile},    {39, CFileException::diskFull},
        {112, CFileException::diskFull},    {131, CFileException::badSeek},
        {12345, CFileException::generic},
    };
    for (const Case& c : osCases)
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.os)) << c.os;
    struct ErrnoCase {
        int err;
        int cause;
    } errnoCases[] = {
        {ENOENT, CFileException::fileNotFound}, {EACCES, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},   {EMFILE, CFileException::tooManyOpenFiles},
        {ENOSPC, CFileException::diskFull},     {EIO, CFileException::hardIO},
    };
    for (const ErrnoCase& c : errnoCases)
        EXPECT_EQ(c.cause, CFileException::ErrnoToException(c.err)) << c.err;
}

TEST(Exception, MessagesFitTheBufferAndBaseHasNone)
{
    CArchiveException ae(CArchiveException::endOfFile, "session.dat");
    // Too short for the message on purpose: the text is cut to 9 characters plus the terminator,
    // and the call still reports success.
    char small[10];
    EXPECT_TRUE(ae.GetErrorMessage(small, sizeof(small)));
    EXPECT_EQ(9u, std::strlen(small));
    char big[256];
    ae.GetErrorMessage(big, sizeof(big));
    EXPECT_NE(nullptr, std::strstr(big, "session.dat"));

    CFileException unnamed(CFileException::fileNotFound);
    unnamed.GetErrorMessage(big, sizeof(big));
    EXPECT_STREQ("an unnamed file was not found.", big);

    CFileException odd(77); // cause out of range reads as generic, not past the table
    EXPECT_TRUE(odd.GetErrorMessage(big, sizeof(big)));

    CCountedException plain(FALSE);
    // The old text and help value must be cleared even though the call returns FALSE, so a caller
    // that ignores the result does not show stale text.
    std::strcpy(big, "junk");
    UINT help = 5;
    EXPECT_FALSE(plain.GetErrorMessage(big, sizeof(big), &help));
    EXPECT_STREQ("", big);
    EXPECT_EQ(0u, help);
    CUserException user(FALSE);
    EXPECT_FALSE(user.GetErrorMessage(big, sizeof(big)));
    CMemoryException mem(FALSE);
    EXPECT_TRUE(mem.GetErrorMessage(big, sizeof(big)));
    EXPECT_STREQ("Out of memory.", big);
}

std::string g_reported;

// Stands in for a message box: it keeps the text for the test, and its return value of 1 comes
// back out of ReportError.
int AFXAPI RecordReport(LPCTSTR text, UINT)
{
    g_reported = text;
    return 1;
}

TEST(Exception, ReportErrorGoesThroughTheInstalledHook)
{
    CFileException e(CFileException::diskFull, 112, "out.zip");
    // Has to come before the hook is installed, and relies on no earlier test having left one
    // behind.
    EXPECT_EQ(0, e.ReportError()); // no hook, no box
    AFX_REPORTERROR_PROC previous = AfxSetReportErrorProc(RecordReport);
    EXPECT_EQ(1, e.ReportError());
    EXPECT_EQ("Disk full while accessing out.zip.", g_reported);
    // The hook is global, so the previous one is put back for later tests. The checks before this
    // use EXPECT, which does not return early, so this line is still reached when one of them
    // fails.
    AfxSetReportErrorProc(previous);
}

} // namespace
