chcp 1251
converter.exe -unpack -xdb "C:\Program Files\Orlenwerk\Р.У.Б.Е.Ж. - Тихий Берег" -dir "C:\Program Files\Orlenwerk\Р.У.Б.Е.Ж. - Тихий Берег"
chcp 866
pause
