import { useState } from 'react';

// The "create another" choice outlives the dialog and the page for as long as the interface runs.
let remembered = false;

export function useCreateAnother(): [boolean, (on: boolean) => void] {
  const [on, setOn] = useState(remembered);
  return [
    on,
    (next) => {
      remembered = next;
      setOn(next);
    },
  ];
}
