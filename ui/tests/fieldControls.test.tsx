import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { ContextMenu } from '../src/controls/Cards';
import { CreateModal } from '../src/controls/CreateModal';
import { EditableNumber } from '../src/controls/EditableNumber';
import { SearchSelect } from '../src/controls/SearchSelect';
import { Stepper } from '../src/controls/Stepper';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { OnCallRequiredStepper } from '../src/pages/bell/OnCallRequiredStepper';
import { deferred } from './fakeTransport';

const noTooltip = () => ({ onMouseEnter: () => {}, onMouseMove: () => {}, onMouseLeave: () => {} });

function withLanguage(node: React.ReactNode) {
  localStorage.setItem('tessaryn.language', 'en');
  return <I18nProvider>{node}</I18nProvider>;
}

describe('the on-call stepper of a slot', () => {
  it('sends one command per click counting from the working value', () => {
    const sent: number[] = [];
    render(withLanguage(<OnCallRequiredStepper value={1} bind={noTooltip} onChange={(n) => (sent.push(n), new Promise(() => {}))} />));
    const more = screen.getByRole('button', { name: 'More on-call teachers' });
    for (let i = 0; i < 3; i++) fireEvent.click(more);
    expect(sent).toEqual([2, 3, 4]);
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('4');
  });

  it('shows the stored value again after a failed command and disables "−" at 0', async () => {
    const reply = deferred<boolean>();
    render(withLanguage(<OnCallRequiredStepper value={0} bind={noTooltip} onChange={() => reply.promise} />));
    const fewer = screen.getByRole('button', { name: 'Fewer on-call teachers' }) as HTMLButtonElement;
    expect(fewer.disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'More on-call teachers' }));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('1');
    await act(async () => reply.resolve(false));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('0');
  });
});

describe('the shared stepper', () => {
  it('puts the stored value back in the field when the change fails', async () => {
    const reply = deferred<boolean>();
    function Host() {
      const [value] = useState(2);
      return <Stepper value={value} ariaLabel="count" onChange={() => reply.promise} />;
    }
    render(withLanguage(<Host />));
    const field = screen.getByLabelText('count') as HTMLInputElement;
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    expect(field.value).toBe('3');
    await act(async () => reply.resolve(false));
    expect(field.value).toBe('2');
  });
});

describe('the shared stepper as typed into', () => {
  it.each([
    ['a whole number, sent once on Enter', '7', [7], '7'],
    ['a fraction, sent as nothing', '1.5', [], '2'],
    ['an exponent, sent as nothing', '1e3', [], '2'],
    ['a number below the least, sent as the least', '-4', [0], '0'],
    ['a number beyond any count, sent as nothing', '99999999999', [], '2'],
  ])('%s', (_name, typed, expected, shown) => {
    const sent: number[] = [];
    function Host() {
      const [value, setValue] = useState(2);
      return <Stepper value={value} min={0} ariaLabel="count" onChange={(n) => void (sent.push(n), setValue(n))} />;
    }
    render(withLanguage(<Host />));
    const field = screen.getByLabelText('count') as HTMLInputElement;
    field.focus();
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(sent).toEqual(expected);
    expect(field.value).toBe(shown);
  });
});

describe('the inline number field', () => {
  it.each([
    ['1e3', 'Enter a whole number of at least 1'],
    ['2.5', 'Enter a whole number of at least 1'],
    ['0', 'Enter a whole number of at least 1'],
    ['99999999999', 'Enter a whole number of at least 1'],
  ])('keeps %j unsaved and says why', async (typed, says) => {
    const saved: number[] = [];
    render(withLanguage(<EditableNumber value={24} onSave={async (n) => void saved.push(n)} />));
    fireEvent.click(screen.getByRole('button'));
    const field = screen.getByRole('spinbutton') as HTMLInputElement;
    fireEvent.change(field, { target: { value: typed } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([]);
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(field.title).toBe(says);
    expect(field.value).toBe(typed);
  });

  it('saves a whole number in range, and says the range when there is a greatest', async () => {
    const saved: number[] = [];
    render(withLanguage(<EditableNumber value={24} max={100} onSave={async (n) => void saved.push(n)} />));
    fireEvent.click(screen.getByRole('button'));
    let field = screen.getByRole('spinbutton') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '101' } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(field.title).toBe('Enter a whole number from 1 to 100');
    fireEvent.change(field, { target: { value: '30' } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([30]);
  });
});

describe('the search select', () => {
  const rooms = [
    { id: 'a2', label: 'Aula 2' },
    { id: 'a24', label: 'Aula 24' },
    { id: 'gym', label: 'Gym' },
  ];

  it.each([
    ['the first match of a search', '24', ['a24']],
    ['the empty entry without a search', '', ['']],
  ])('chooses %s on Enter', (_name, typed, expected) => {
    const chosen: string[] = [];
    render(withLanguage(<SearchSelect options={rooms} value="gym" searchable emptyOptionLabel="— None —" ariaLabel="room" onChange={(id) => chosen.push(id)} />));
    fireEvent.click(screen.getByRole('button', { name: 'room' }));
    const search = document.querySelector('.search-select-search') as HTMLInputElement;
    fireEvent.change(search, { target: { value: 'x' } });
    fireEvent.change(search, { target: { value: typed } });
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(chosen).toEqual(expected);
  });

  it('stays open through the late event of a scroll that came before its click, and closes once a scroll moves its trigger', () => {
    render(withLanguage(<SearchSelect options={rooms} value="gym" emptyOptionLabel="— None —" ariaLabel="room" onChange={() => {}} />));
    const trigger = screen.getByRole('button', { name: 'room' });
    let top = 700;
    trigger.getBoundingClientRect = () => ({ top, left: 260, bottom: top + 34, right: 355, width: 95, height: 34, x: 260, y: top, toJSON: () => ({}) });
    fireEvent.click(trigger);
    fireEvent.scroll(document.body);
    expect(screen.queryAllByRole('option')).not.toHaveLength(0);
    top = 640;
    fireEvent.scroll(document.body);
    expect(screen.queryAllByRole('option')).toHaveLength(0);
  });
});

describe('the context menu', () => {
  function Host({ onSelect }: { onSelect: (key: string) => void }) {
    const [open, setOpen] = useState(false);
    const items = ['move', 'swap', 'pin'].map((key) => ({ key, label: key, onSelect: () => onSelect(key) }));
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          cell
        </button>
        {open && <ContextMenu menu={{ x: 0, y: 0, items }} onClose={() => setOpen(false)} />}
      </>
    );
  }

  it('takes the focus, moves it with the arrows and gives it back on Escape', () => {
    render(<Host onSelect={() => {}} />);
    const cell = screen.getByRole('button', { name: 'cell' });
    cell.focus();
    fireEvent.click(cell);
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'move' }));
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'swap' }));
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowUp' });
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowUp' });
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'pin' }));
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(cell);
  });

  it('chooses the focused item from the keyboard', () => {
    const chosen: string[] = [];
    render(<Host onSelect={(key) => chosen.push(key)} />);
    const cell = screen.getByRole('button', { name: 'cell' });
    cell.focus();
    fireEvent.click(cell);
    fireEvent.keyDown(document.activeElement!, { key: 'End' });
    fireEvent.click(document.activeElement!);
    expect(chosen).toEqual(['pin']);
    expect(document.activeElement).toBe(cell);
  });
});

describe('a creation dialog', () => {
  function dialog(open: boolean, onSubmit: () => unknown) {
    return withLanguage(
      <CreateModal open={open} title="New" onClose={() => {}} onSubmit={onSubmit} canSubmit>
        <input aria-label="Name" />
      </CreateModal>,
    );
  }

  it('submits once for a double click or Enter pressed twice, and again once answered', async () => {
    let calls = 0;
    let reply = deferred<boolean>();
    const onSubmit = () => (calls++, reply.promise);
    render(dialog(true, onSubmit));
    const create = screen.getByRole('button', { name: 'Create' });
    fireEvent.click(create);
    fireEvent.click(create);
    fireEvent.submit(create.closest('form')!);
    expect(calls).toBe(1);
    await act(async () => reply.resolve(false));
    reply = deferred<boolean>();
    fireEvent.click(create);
    expect(calls).toBe(2);
  });

  it('takes no click while it closes, as after a change made by the first click', () => {
    let calls = 0;
    const { rerender } = render(dialog(true, () => calls++));
    rerender(dialog(false, () => calls++));
    const create = screen.getByRole('button', { name: 'Create', hidden: true });
    fireEvent.click(create);
    expect(calls).toBe(0);
  });
});
