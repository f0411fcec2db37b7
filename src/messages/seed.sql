INSERT INTO msgsetup (mailport, mailtls, receipts, receipttext, absencetext, duetext)
VALUES (587, 1, 'ASK',
        'Received Rs. {amount} for {name} on {date}, receipt {no}. {school}',
        '{name} of class {class} was absent on {date}. Please send a leave note. {school}',
        'Rs. {amount} is due for {name} ({installment}), last date {lastdate}. {school}');
