// What typing does to the value of the date-time control field by field, apart from the window. A
// typed day the value's month lacks (29 while the value is in February 2023) is held for the month
// and year typed after it. A typed run starts at the first field typed and ends when every date
// field has been typed, when the date is refused, or when the focus leaves; a run that would end
// in a date that does not exist gives back the whole value it started from, time of day included,
// rather than a mix of the typed fields and the old ones.
#pragma once

#include "SECDateTimeFields.h"

// What the typing needs of the control: its checks and the way a value reaches the screen.
class SECDateTimeTypingOwner {
public:
    virtual ~SECDateTimeTypingOwner() = default;
    virtual BOOL ValidateTyped(COleDateTime& value, int nFixMode) = 0;
    virtual BOOL ChangingTo(const COleDateTime& value) = 0;
    // Stores an accepted value for the field acted on, shows and announces it.
    virtual void ApplyTyped(int nCode, const COleDateTime& value) = 0;
    virtual void RefreshFields(UINT nFieldMask) = 0;
    virtual void TypingBeep() = 0;
    // A letter going on from a choice that finished a blank entry was refused: the entry opens
    // again as it was before that choice, the month not yet chosen.
    virtual void ReopenEntry() {}
};

class SECDateTimeTyping {
public:
    SECDateTimeTyping(SECDateTimeFields& fields, SECDateTimeTypingOwner& owner) : m_fields(fields), m_owner(owner) {}

    // The date fields the format lets the user type (field codes); a run ends once each is typed.
    void SetDateFields(UINT nCodes);
    // A field's action (a gadget notification code) on the value; FALSE when refused.
    BOOL OnFieldAction(int nCode, int nAction, int nData);
    // The focus leaves: a held day no typed month and year fitted is refused (TRUE).
    bool Leave();
    // One typed character tries a list's choices in turn (the months beginning with the letters
    // typed): a choice that would end the run in a date that does not exist is passed over, and
    // the run is refused only when the character took none. A character that goes on with the
    // letters of the list's search ('p' after 'A') chooses again for the run the last choice ended.
    void BeginChoices(bool bGoesOn);
    void EndChoices();
    // A choice finished a date typed into a blank entry, with this day: the letters that go on
    // choose again for that date as for a typed run.
    void EntryChosen(int nTypedDay);
    // The value is set from outside: nothing typed is kept.
    void Forget();
    // The last action was refused as a date that does not exist, the run given back.
    bool RefusedRun() const { return m_bRefused; }
    // The typed day waiting for its month and year; 0 for none.
    int GetHeldDay() const { return m_nHeldDay; }

private:
    static UINT DateBit(int nCode);
    // The action itself, the run aside.
    BOOL Act(int nCode, int nAction, int nData);
    BOOL HoldDay(int nAction, int nDay);
    COleDateTime StepFromHeldDay(int nAction, int nAmount) const;
    // The date the run would end with when this typed field is the last date field; FALSE when the
    // field does not end the run.
    bool EndsRun(int nCode, int nAction, int nData, SECDateParts& intended);
    void RefuseRun(int nAction);

    SECDateTimeFields& m_fields;
    SECDateTimeTypingOwner& m_owner;
    UINT m_nDateBits = 0;
    int m_nHeldDay = 0;
    // The day typed into the date being assembled, which a month or year typed after it must not
    // lower to that month's end; 0 for none.
    int m_nTypedDay = 0;
    bool m_bRun = false;
    bool m_bRefused = false;
    bool m_bChoosing = false;
    bool m_bChoicePassed = false; // a choice was passed over as a date that does not exist
    bool m_bChoiceTaken = false;
    // The run the last choice ended: where it started and the day typed in it.
    bool m_bChoiceEndedRun = false;
    // The last choice finished a blank entry; the run going on from it gives back the entry.
    bool m_bChoiceFromEntry = false;
    bool m_bRunFromEntry = false;
    COleDateTime m_choiceRunStart;
    int m_nChoiceTypedDay = 0;
    COleDateTime m_runStart;
    UINT m_nRunTyped = 0;
};
