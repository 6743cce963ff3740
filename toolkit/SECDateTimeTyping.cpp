#include "SECDateTimeTyping.h"

#include "SECDTGadget.h"

namespace {

bool IsMonthOrYear(int code) {
    return code == SECDT_MONTH || code == SECDT_MONTHNAME || code == SECDT_YEAR2 || code == SECDT_YEAR4;
}

bool IsStep(int action) {
    return action == SECDTGadget::NfyIncrease || action == SECDTGadget::NfyDecrease ||
           action == SECDTGadget::NfyIncreaseBy || action == SECDTGadget::NfyDecreaseBy;
}

} // namespace

UINT SECDateTimeTyping::DateBit(int nCode) {
    switch (nCode) {
    case SECDT_DAY: return 1;
    case SECDT_MONTH: case SECDT_MONTHNAME: return 2;
    case SECDT_YEAR2: case SECDT_YEAR4: return 4;
    default: return 0;
    }
}

void SECDateTimeTyping::SetDateFields(UINT nCodes) {
    UINT bits = 0;
    for (int code : {SECDT_DAY, SECDT_MONTH, SECDT_MONTHNAME, SECDT_YEAR2, SECDT_YEAR4})
        if (nCodes & UINT(code))
            bits |= DateBit(code);
    m_nDateBits = bits;
}

void SECDateTimeTyping::Forget() {
    m_bChoiceEndedRun = m_bChoiceFromEntry = m_bRunFromEntry = false;
    m_nHeldDay = m_nTypedDay = 0;
    m_bRun = false;
    m_nRunTyped = 0;
}

bool SECDateTimeTyping::EndsRun(int nCode, int nAction, int nData, SECDateParts& intended) {
    const UINT bit = DateBit(nCode);
    if (!bit || !m_nDateBits || ((m_nRunTyped | bit) & m_nDateBits) != m_nDateBits)
        return false;
    const COleDateTime& value = m_fields.GetDateTime();
    if (value.GetStatus() != COleDateTime::valid)
        return false;
    if (nCode == SECDT_DAY) {
        intended = SECDateTimeFields::Parts(value);
        intended.day = nData;
        return true;
    }
    COleDateTime next;
    int fix = SECDateTimeFields::NoFix;
    if (!m_fields.ComputeField(nCode, nAction, nData, next, fix) || next.GetStatus() != COleDateTime::valid)
        return false;
    // The month or year may lower the day to its month's end: the day meant is the one typed.
    intended = SECDateTimeFields::Parts(next);
    if (m_nHeldDay)
        intended.day = m_nHeldDay;
    else if (m_nTypedDay)
        intended.day = m_nTypedDay;
    return true;
}

void SECDateTimeTyping::RefuseRun(int nAction) {
    const bool hadRun = m_bRun;
    const bool fromEntry = m_bRunFromEntry;
    const COleDateTime start = m_runStart;
    Forget();
    m_bRefused = true;
    const COleDateTime& value = m_fields.GetDateTime();
    if (hadRun && fromEntry)
        m_owner.ReopenEntry(); // the date the entry was finished with is not the one typed
    else if (hadRun && start.GetStatus() == COleDateTime::valid &&
        (start != value || value.GetStatus() != COleDateTime::valid))
        m_owner.ApplyTyped(SECDT_DAY, start);
    m_owner.RefreshFields(0xFFFFFFFF); // the fields may still show what was typed
    if (nAction != SECDTGadget::NfyTest)
        m_owner.TypingBeep(); // a refused test beeps in the gadget that typed
}

bool SECDateTimeTyping::Leave() {
    if (m_nHeldDay) {
        RefuseRun(SECDTGadget::NfySet); // the date was left without the month or year the day needs
        return true;
    }
    Forget();
    return false;
}

void SECDateTimeTyping::BeginChoices(bool bGoesOn) {
    if (bGoesOn && m_bChoiceEndedRun && !m_bRun) {
        m_bRun = true;
        m_runStart = m_choiceRunStart;
        m_nRunTyped = m_nDateBits;
        m_nTypedDay = m_nChoiceTypedDay;
        m_bRunFromEntry = m_bChoiceFromEntry;
    }
    m_bChoiceEndedRun = m_bChoiceFromEntry = false;
    m_bChoosing = true;
    m_bChoicePassed = m_bChoiceTaken = false;
}

void SECDateTimeTyping::EndChoices() {
    const bool refuse = m_bChoosing && m_bChoicePassed && !m_bChoiceTaken;
    m_bChoosing = m_bChoicePassed = m_bChoiceTaken = false;
    if (refuse)
        RefuseRun(SECDTGadget::NfyTest); // the gadget that found no choice has beeped
}

void SECDateTimeTyping::EntryChosen(int nTypedDay) {
    if (!m_bChoosing)
        return;
    Forget();
    m_bChoiceEndedRun = m_bChoiceFromEntry = true;
    m_choiceRunStart = m_fields.GetDateTime();
    m_nChoiceTypedDay = nTypedDay;
}

BOOL SECDateTimeTyping::OnFieldAction(int nCode, int nAction, int nData) {
    m_bRefused = false;
    if (!m_bChoosing)
        m_bChoiceEndedRun = m_bChoiceFromEntry = false;
    const bool typed = nAction == SECDTGadget::NfyTest || nAction == SECDTGadget::NfySet;
    if (typed && !m_bRun) {
        m_bRun = true;
        m_runStart = m_fields.GetDateTime();
        m_nRunTyped = 0;
        m_bRunFromEntry = false;
    }
    SECDateParts intended;
    if (typed && !m_fields.GetRules().lowerDayToMonthEnd && EndsRun(nCode, nAction, nData, intended) &&
        !SECDateTimeFields::DateExists(intended.year, intended.month, intended.day)) {
        if (m_bChoosing && nAction == SECDTGadget::NfyTest) {
            m_bChoicePassed = true; // another choice of the character may make a date that exists
            return FALSE;
        }
        RefuseRun(nAction);
        return FALSE;
    }
    if (m_bChoosing && nAction == SECDTGadget::NfyTest && nCode == SECDT_MONTHNAME && m_bRun &&
        (m_nRunTyped & DateBit(SECDT_DAY)) && !m_fields.GetRules().lowerDayToMonthEnd) {
        // The day typed before the month's letters: a month that never has it (June for the 31st)
        // makes no date with any year typed next.
        const int day = m_nHeldDay ? m_nHeldDay : m_nTypedDay;
        if (day && !SECDateTimeFields::MonthMayHaveDay(nData + 1, day)) {
            m_bChoicePassed = true;
            return FALSE;
        }
    }
    if (!Act(nCode, nAction, nData))
        return FALSE;
    if (m_bChoosing && nAction == SECDTGadget::NfySet)
        m_bChoiceTaken = true;
    if (nAction == SECDTGadget::NfySet && m_bRun) {
        m_nRunTyped |= DateBit(nCode);
        if (m_nDateBits && (m_nRunTyped & m_nDateBits) == m_nDateBits) {
            if (m_bChoosing) {
                m_bChoiceEndedRun = true;
                m_bChoiceFromEntry = m_bRunFromEntry;
                m_choiceRunStart = m_runStart;
                m_nChoiceTypedDay = m_nTypedDay;
            }
            m_bRun = m_bRunFromEntry = false; // the date is finished and exists
            m_nRunTyped = 0;
        }
    }
    return TRUE;
}

BOOL SECDateTimeTyping::Act(int nCode, int nAction, int nData) {
    if (nCode == SECDT_DAY && HoldDay(nAction, nData))
        return TRUE;
    const bool typed = nAction == SECDTGadget::NfyTest || nAction == SECDTGadget::NfySet;
    COleDateTime next;
    int fix = SECDateTimeFields::NoFix;
    if (nCode == SECDT_DAY && m_nHeldDay && IsStep(nAction)) {
        next = StepFromHeldDay(nAction, nData);
        fix = SECDateTimeFields::FixHour;
        m_nHeldDay = m_nTypedDay = 0;
    } else {
        if ((nCode == SECDT_DAY || nCode == SECDT_DAYOFWEEK) && nAction != SECDTGadget::NfyTest)
            m_nHeldDay = m_nTypedDay = 0; // the day is set or stepped from the value's own
        else if (IsMonthOrYear(nCode) && !typed)
            m_nTypedDay = 0; // a stepped month or year takes the day the value has
        if (!m_fields.ComputeField(nCode, nAction, nData, next, fix))
            return FALSE;
    }
    if (m_nHeldDay && IsMonthOrYear(nCode)) {
        // The month or year typed after a day that did not fit may make the date it was meant for.
        SECDateParts p = SECDateTimeFields::Parts(next);
        if (SECDateTimeFields::DateExists(p.year, p.month, m_nHeldDay)) {
            p.day = m_nHeldDay;
            COleDateTime held = SECDateTimeFields::Make(p);
            if (m_owner.ValidateTyped(held, fix)) {
                if (nAction == SECDTGadget::NfyTest)
                    return TRUE;
                if (!m_owner.ChangingTo(held))
                    return FALSE;
                m_nHeldDay = 0;
                m_owner.ApplyTyped(nCode, held);
                return TRUE;
            }
        }
    }
    if (!m_owner.ValidateTyped(next, fix))
        return FALSE;
    if (nAction == SECDTGadget::NfyTest)
        return TRUE;
    // A typed month or year that lowers the typed day to its month's end (29 typed in January, then
    // February of 2023) keeps that day for the fields typed next, as a day typed into that month is.
    const bool lowersTypedDay = typed && IsMonthOrYear(nCode) && m_nTypedDay && !m_nHeldDay &&
                                next.GetStatus() == COleDateTime::valid && next.GetDay() < m_nTypedDay;
    const int typedDay =
        nCode == SECDT_DAY && nAction == SECDTGadget::NfySet && !m_fields.GetRules().lowerDayToMonthEnd ? nData : 0;
    const COleDateTime& current = m_fields.GetDateTime();
    if (next == current && next.GetStatus() == current.GetStatus()) {
        m_owner.RefreshFields(UINT(nCode)); // a refused step may have left a typed text showing
        if (typedDay)
            m_nTypedDay = typedDay;
        return TRUE;
    }
    if (!m_owner.ChangingTo(next))
        return FALSE;
    m_owner.ApplyTyped(nCode, next);
    if (lowersTypedDay) {
        m_nHeldDay = m_nTypedDay;
        m_owner.RefreshFields(SECDT_DAY);
    }
    if (typedDay)
        m_nTypedDay = typedDay;
    return TRUE;
}

COleDateTime SECDateTimeTyping::StepFromHeldDay(int nAction, int nAmount) const {
    SECDateParts p = SECDateTimeFields::Parts(m_fields.GetDateTime());
    const int last = SECDateTimeFields::DaysInMonth(p.year, p.month);
    const bool byData = nAction == SECDTGadget::NfyIncreaseBy || nAction == SECDTGadget::NfyDecreaseBy;
    const int n = byData ? (nAmount < 1 ? 1 : nAmount > 2 ? 2 : nAmount) : 1;
    if (nAction == SECDTGadget::NfyIncrease || nAction == SECDTGadget::NfyIncreaseBy) {
        p.day = m_nHeldDay + n;
        if (p.day > last)
            p.day = 1;
    } else {
        p.day = m_nHeldDay - n;
        if (p.day < 1 || p.day > last)
            p.day = last; // from a day past the month's end, its last day
    }
    return SECDateTimeFields::Make(p);
}

BOOL SECDateTimeTyping::HoldDay(int nAction, int nDay) {
    if (nAction != SECDTGadget::NfyTest && nAction != SECDTGadget::NfySet)
        return FALSE;
    const COleDateTime& value = m_fields.GetDateTime();
    if (value.GetStatus() != COleDateTime::valid || m_fields.GetRules().lowerDayToMonthEnd || nDay < 1 || nDay > 31 ||
        SECDateTimeFields::DateExists(value.GetYear(), value.GetMonth(), nDay))
        return FALSE;
    if (nAction == SECDTGadget::NfySet) {
        m_nHeldDay = m_nTypedDay = nDay;
        m_fields.SetState(m_fields.GetState() | SECDateTimeFields::DateChanged);
        m_owner.RefreshFields(SECDT_DAY);
    }
    return TRUE;
}
